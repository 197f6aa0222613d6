#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;

// Collision filter groups. Static pairs never meet, and kinematic bodies do not collide with static
// or other kinematic ones; triggers on a rigidbody see everything.
namespace PhysicsGroup {
inline constexpr int StaticSolid = 1 << 6;
inline constexpr int KinematicSolid = 1 << 7;
inline constexpr int DynamicSolid = 1 << 8;
inline constexpr int StaticTrigger = 1 << 9;
inline constexpr int BodyTrigger = 1 << 10;
inline constexpr int All = StaticSolid | KinematicSolid | DynamicSolid | StaticTrigger | BodyTrigger;
}  // namespace PhysicsGroup

// What a Bullet object's user index says its user pointer is.
enum class BodyOwner : int { Collider = 1, Rigidbody = 2 };

// The Bullet side of a collider in the world.
struct ColliderBinding {
    std::unique_ptr<btCollisionShape> shape;
    // Its own object when static or a trigger; solid colliders of a rigidbody are a child of its compound.
    std::unique_ptr<btCollisionObject> object;
    Ref<Rigidbody> body;
    std::uint64_t syncedVersion = 0;
    // Transform::parentingVersion() when `body` was last known to be the nearest rigidbody.
    std::uint64_t parentingChecked = 0;
    Vector3 builtScale{1, 1, 1};
};

// The Bullet side of a rigidbody in the world.
struct RigidbodyBinding {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> solids;    // in compound child order
    std::vector<Collider*> triggers;  // triggers that report this body as theirs
    std::uint64_t syncedVersion = 0;

    // Applied at the next step.
    Vector3 force{0, 0, 0};
    Vector3 torque{0, 0, 0};
    Vector3 velocityChange{0, 0, 0};
    Vector3 angularVelocityChange{0, 0, 0};
    Vector3 angularImpulse{0, 0, 0};
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;

    // Of the step being run.
    Vector3 driveVelocity{0, 0, 0};  // added to reach a MovePosition target, taken off after
    Vector3 preStepVelocity{0, 0, 0};
    btScalar frictionWhileNotDriven = 0;
    bool movedKinematically = false;
};

}  // namespace engine
