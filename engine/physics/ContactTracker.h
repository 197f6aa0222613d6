#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/ColliderPairs.h"

class btCollisionDispatcher;
class btCollisionObject;

namespace engine {

class Collider;
class PhysicsWorld;
struct Collision;

// Turns the overlaps of triggers found during a step and the contact manifolds left by it into
// trigger enter / exit and collision enter calls, each once per pair of colliders, to the behaviours
// of both sides.
class ContactTracker {
public:
    // During the step: a broadphase pair with a trigger on one side or both, which Bullet's rules let
    // meet. Its overlapping colliders count at the next Scan, in the order they were met.
    void TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b, const PhysicsWorld& world);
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

    ColliderPairs m_found;     // trigger overlaps met in the step being run
    ColliderPairs m_triggers;  // trigger overlaps
    ColliderPairs m_touches;   // solid contacts
    ColliderPairs m_touching;  // solid contacts of the step being scanned
};

}  // namespace engine
