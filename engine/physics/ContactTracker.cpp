/*
 * Compares the contacts of a step with those known before it and tells the behaviours on both
 * sides what changed. TestTriggerPair fills m_found while the step runs; Scan then gathers solid
 * contacts from Bullet's manifolds, puts the new sets in place and only afterwards delivers
 * trigger exits, trigger enters and collision enters, in that order. ColliderLeaving takes a
 * collider's pairs out of the stored sets, which also cancels enter calls Scan has yet to deliver
 * for it.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerOverlaps.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Solid contacts count while Bullet keeps a point this close.
constexpr btScalar kTouchDistance = 0.01f;

// The behaviours that hear about a collider's contacts: its own object's and its rigidbody's.
std::vector<Ref<Behaviour>> Receivers(const Collider& collider) {
    // Weak references, because a hook called for one entry may destroy the behaviours behind later
    // ones.
    std::vector<Ref<Behaviour>> out;
    auto collect = [&](const GameObject& object) {
        for (const auto& component : object.components())
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) out.emplace_back(behaviour);
    };
    collect(collider.gameObject());
    // Without the comparison, behaviours on an object holding both the collider and its rigidbody
    // would be told twice.
    if (Rigidbody* body = PhysicsWorld::RigidbodyOf(collider); body && &body->gameObject() != &collider.gameObject())
        collect(body->gameObject());
    return out;
}

// The receivers are listed once, before the first call, so a behaviour added by a hook does not
// hear this event. Each one is checked again just before its turn, since an earlier hook may have
// destroyed or disabled it.
template <class Call>
void Deliver(const Collider& side, const char* hook, Call&& call) {
    for (auto& ref : Receivers(side)) {
        Behaviour* behaviour = ref.Get();
        if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
        World::Get().RunHook(*behaviour, hook, [&] { call(*behaviour); });
    }
}

Collision SeenFrom(Collider& other, const Vector3& point, const Vector3& normal, const Vector3& relativeVelocity) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = PhysicsWorld::RigidbodyOf(other);
    collision.gameObject = &other.gameObject();
    collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other.transform();
    collision.point = point;
    collision.normal = normal;
    collision.relativeVelocity = relativeVelocity;
    return collision;
}

}  // namespace

void ContactTracker::TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b,
                                     const PhysicsWorld& world) {
    FindTriggerOverlaps(a, b, world, m_found);
}

void ContactTracker::Scan(btCollisionDispatcher& dispatcher, const PhysicsWorld& world) {
    // After the last swap this still holds an older set of contacts.
    m_touching.Clear();
    std::vector<Touch> touches;  // new this step
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int contacts = manifold->getNumContacts();
        if (contacts == 0) continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        Collider* a = world.ColliderOf(manifold->getBody0(), first.m_index0);
        Collider* b = world.ColliderOf(manifold->getBody1(), first.m_index1);
        if (!a || !b || a == b) continue;
        // The parts of one body do not touch each other.
        const Rigidbody* bodyA = PhysicsWorld::RigidbodyOf(*a);
        // Testing bodyA first keeps two colliders without a rigidbody, both null here, from
        // passing as parts of one body.
        if (bodyA && bodyA == PhysicsWorld::RigidbodyOf(*b)) continue;
        btScalar closest = std::numeric_limits<btScalar>::max();
        btVector3 pointSum(0, 0, 0);
        btVector3 normalSum(0, 0, 0);
        for (int c = 0; c < contacts; ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            // Distances are negative where the shapes penetrate, so the minimum is the deepest
            // point: 0.015 and -0.002 give -0.002, which counts as touching, while 0.015 alone
            // does not.
            closest = std::min(closest, point.getDistance());
            // Takes the midpoint between the two surfaces.
            pointSum += (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5);
            normalSum += point.m_normalWorldOnB;
        }
        // The order matters: Add must run for lasting contacts too, or they would be missing from
        // the set and count as new next step. It returns false for a further manifold of the same
        // pair, so a pair is queued once, and only if the previous set lacks it.
        if (closest <= kTouchDistance && m_touching.Add(a, b) && !m_touches.Contains(a, b)) {
            // The velocities are those from before the step because the solver has already changed
            // the current ones. The normal is normalized safely since opposing normals can cancel
            // out.
            touches.push_back(Touch{m_touching.pairs().back(), bullet::FromBt(pointSum / btScalar(contacts)),
                                    bullet::FromBt(normalSum.safeNormalize()), world.VelocityBeforeStep(*a),
                                    world.VelocityBeforeStep(*b)});
        }
    }

    // Both differences are taken before the swap. If A-B was known and the step found A-B and A-C,
    // nothing exits and only A-C enters.
    std::vector<ColliderPair> exits;
    for (const ColliderPair& pair : m_triggers.pairs())
        if (!m_found.Contains(pair)) exits.push_back(pair);
    std::vector<ColliderPair> enters;
    for (const ColliderPair& pair : m_found.pairs())
        if (!m_triggers.Contains(pair)) enters.push_back(pair);
    // The sets are swapped before any callback runs, so a collider leaving during one is removed
    // from the current state. m_found has to be empty for the next step's trigger tests.
    m_triggers.Swap(m_found);
    m_found.Clear();
    m_touches.Swap(m_touching);

    // Callbacks may switch objects off or destroy them; each call checks its pair still stands.
    for (const ColliderPair& pair : exits) DeliverTrigger(pair, false);
    for (const ColliderPair& pair : enters)
        if (m_triggers.Contains(pair)) DeliverTrigger(pair, true);
    for (const Touch& touch : touches)
        if (m_touches.Contains(touch.pair)) DeliverCollision(touch);
}

void ContactTracker::ColliderLeaving(Collider& collider, bool notify) {
    // The pairs come out before the exits are sent, so a callback that removes the collider again
    // finds none left to report. Solid contacts end without a call.
    const std::vector<ColliderPair> ended = m_triggers.RemoveInvolving(&collider);
    m_touches.RemoveInvolving(&collider);
    if (!notify) return;
    for (const ColliderPair& pair : ended) DeliverTrigger(pair, false);
}

void ContactTracker::DeliverTrigger(const ColliderPair& pair, bool enter) {
    const char* hook = enter ? "OnTriggerEnter" : "OnTriggerExit";
    auto send = [&](Collider& self, Collider& other) {
        Deliver(self, hook, [&](Behaviour& b) {
            if (enter) {
                b.OnTriggerEnter(other);
            } else {
                b.OnTriggerExit(other);
            }
        });
    };
    if (pair.aRef && pair.bRef) send(*pair.a, *pair.b);
    // Checked again because the first side's hooks may have destroyed either collider.
    if (pair.aRef && pair.bRef) send(*pair.b, *pair.a);
}

void ContactTracker::DeliverCollision(const Touch& touch) {
    const ColliderPair& pair = touch.pair;
    if (pair.aRef && pair.bRef) {
        Deliver(*pair.a, "OnCollisionEnter", [&](Behaviour& b) {
            b.OnCollisionEnter(SeenFrom(*pair.b, touch.point, touch.normalOnB, touch.velocityA - touch.velocityB));
        });
    }
    // The second side gets the normal and the relative velocity reversed: if a falls at (0, -5, 0)
    // onto a resting b, a is told (0, -5, 0) and b (0, 5, 0).
    if (pair.aRef && pair.bRef) {
        Deliver(*pair.b, "OnCollisionEnter", [&](Behaviour& b) {
            b.OnCollisionEnter(SeenFrom(*pair.a, touch.point, -touch.normalOnB, touch.velocityB - touch.velocityA));
        });
    }
}

}  // namespace engine
