#pragma once

#include "engine/physics/ColliderPairs.h"

class btCollisionObject;

namespace engine {

class PhysicsWorld;

// Adds to `found` the pairs of colliders of two Bullet objects, one of them a trigger, whose
// volumes overlap: a standalone collider is one volume, a rigidbody one per solid child of its
// compound. Colliders of one body never pair with each other.
void FindTriggerOverlaps(const btCollisionObject& a, const btCollisionObject& b, const PhysicsWorld& world,
                         ColliderPairs& found);

}  // namespace engine
