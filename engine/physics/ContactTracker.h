#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/ColliderPairs.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class PhysicsWorld;
struct Collision;

// Turns the contact manifolds left by a step into trigger enter / exit and collision enter calls,
// each once per pair of colliders, to the behaviours of both sides.
class ContactTracker {
public:
    void Scan(btCollisionDispatcher& dispatcher, const PhysicsWorld& world);
    // A collider leaves the world: its overlaps end now (with exits when `notify`).
    void ColliderLeaving(Collider& collider, bool notify);

private:
    struct Touch {
        ColliderPair pair;
        Vector3 point;
        Vector3 normalOnB;  // from b towards a
        Vector3 velocityA;
        Vector3 velocityB;
    };

    static void DeliverTrigger(const ColliderPair& pair, bool enter);
    static void DeliverCollision(const Touch& touch);

    ColliderPairs m_triggers;  // trigger overlaps
    ColliderPairs m_touches;   // solid contacts
};

}  // namespace engine
