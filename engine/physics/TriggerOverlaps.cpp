/*
 * Finds which colliders of two Bullet objects overlap by testing each volume of one against each
 * volume of the other. Objects that move with the same rigidbody are ruled out first; then two
 * nested walks feed ShapesOverlap, and the hits go into `found`. Compounds of two and three
 * children take up to six tests.
 */
#include "engine/physics/TriggerOverlaps.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Bindings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine {

namespace {

// The rigidbody the object's colliders move with, if any.
const Rigidbody* BodyOf(const btCollisionObject& object, const PhysicsWorld& world) {
    // The user index tells what the user pointer points to, so the cast holds only under this
    // check.
    if (static_cast<BodyOwner>(object.getUserIndex()) == BodyOwner::Rigidbody)
        return static_cast<const Rigidbody*>(object.getUserPointer());
    const Collider* collider = world.ColliderOf(&object, -1);
    return collider ? PhysicsWorld::RigidbodyOf(*collider) : nullptr;
}

// Calls `visit(collider, shape, pose)` for each volume of the object, with its world pose.
template <class Visit>
void ForEachVolume(const btCollisionObject& object, const PhysicsWorld& world, Visit&& visit) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (!shape.isCompound()) {
        if (Collider* collider = world.ColliderOf(&object, -1)) visit(*collider, shape, object.getWorldTransform());
        return;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        // A child with no collider is skipped, but the index still advances with the compound's
        // children.
        if (Collider* collider = world.ColliderOf(&object, i))
            visit(*collider, *compound.getChildShape(i), object.getWorldTransform() * compound.getChildTransform(i));
    }
}

}  // namespace

void FindTriggerOverlaps(const btCollisionObject& a, const btCollisionObject& b, const PhysicsWorld& world,
                         ColliderPairs& found) {
    const Rigidbody* bodyA = BodyOf(a, world);
    // The null check matters: two objects without a rigidbody would otherwise compare equal and be
    // skipped.
    if (bodyA && bodyA == BodyOf(b, world)) return;
    ForEachVolume(a, world, [&](Collider& colliderA, const btCollisionShape& shapeA, const btTransform& poseA) {
        ForEachVolume(b, world, [&](Collider& colliderB, const btCollisionShape& shapeB, const btTransform& poseB) {
            if (ShapesOverlap(shapeA, poseA, shapeB, poseB)) found.Add(&colliderA, &colliderB);
        });
    });
}

}  // namespace engine
