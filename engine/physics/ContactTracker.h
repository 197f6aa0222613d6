#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"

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
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        Ref<Collider> aRef;
        Ref<Collider> bRef;
        bool SameAs(const Pair& other) const;
    };
    struct Touch {
        Pair pair;
        Vector3 point;
        Vector3 normalOnB;  // from b towards a
        Vector3 velocityA;
        Vector3 velocityB;
    };

    static bool Contains(const std::vector<Pair>& pairs, const Pair& pair);
    bool StillOverlapping(const Pair& pair) const { return Contains(m_triggers, pair); }
    void DeliverTrigger(const Pair& pair, bool enter);
    static void DeliverCollision(const Touch& touch);

    std::vector<Pair> m_triggers;
    std::vector<Pair> m_touches;
};

}  // namespace engine
