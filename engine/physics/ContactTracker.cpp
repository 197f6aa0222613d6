#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Solid contacts count while Bullet keeps a point this close; trigger volumes must really overlap.
constexpr btScalar kTouchDistance = 0.01f;
constexpr btScalar kOverlapDistance = 0.0f;

// The behaviours that hear about a collider's contacts: its own object's and its rigidbody's.
std::vector<Ref<Behaviour>> Receivers(const Collider& collider) {
    std::vector<Ref<Behaviour>> out;
    auto collect = [&](const GameObject& object) {
        for (const auto& component : object.components())
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) out.emplace_back(behaviour);
    };
    collect(collider.gameObject());
    if (Rigidbody* body = PhysicsWorld::RigidbodyOf(collider); body && &body->gameObject() != &collider.gameObject())
        collect(body->gameObject());
    return out;
}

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

bool ContactTracker::Pair::SameAs(const Pair& other) const {
    return (a == other.a && b == other.b) || (a == other.b && b == other.a);
}

bool ContactTracker::Contains(const std::vector<Pair>& pairs, const Pair& pair) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.SameAs(pair); });
}

void ContactTracker::Scan(btCollisionDispatcher& dispatcher, const PhysicsWorld& world) {
    std::vector<Pair> overlaps;
    std::vector<Touch> touches;
    std::vector<Pair> touching;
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
        if (bodyA && bodyA == PhysicsWorld::RigidbodyOf(*b)) continue;
        btScalar closest = std::numeric_limits<btScalar>::max();
        btVector3 pointSum(0, 0, 0);
        btVector3 normalSum(0, 0, 0);
        for (int c = 0; c < contacts; ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            closest = std::min(closest, point.getDistance());
            pointSum += (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5);
            normalSum += point.m_normalWorldOnB;
        }
        Pair pair{a, b, Ref<Collider>(a), Ref<Collider>(b)};
        if (a->isTrigger() || b->isTrigger()) {
            if (closest <= kOverlapDistance && !Contains(overlaps, pair)) overlaps.push_back(pair);
        } else if (closest <= kTouchDistance && !Contains(touching, pair)) {
            touching.push_back(pair);
            if (!Contains(m_touches, pair)) {
                touches.push_back(Touch{pair, bullet::FromBt(pointSum / btScalar(contacts)),
                                        bullet::FromBt(normalSum.safeNormalize()), world.VelocityBeforeStep(*a),
                                        world.VelocityBeforeStep(*b)});
            }
        }
    }

    std::vector<Pair> exits;
    for (const Pair& pair : m_triggers)
        if (!Contains(overlaps, pair)) exits.push_back(pair);
    std::vector<Pair> enters;
    for (const Pair& pair : overlaps)
        if (!Contains(m_triggers, pair)) enters.push_back(pair);
    m_triggers = std::move(overlaps);
    m_touches = std::move(touching);

    // Callbacks may switch objects off or destroy them; each call checks its pair still stands.
    for (const Pair& pair : exits) DeliverTrigger(pair, false);
    for (const Pair& pair : enters)
        if (StillOverlapping(pair)) DeliverTrigger(pair, true);
    for (const Touch& touch : touches)
        if (Contains(m_touches, touch.pair)) DeliverCollision(touch);
}

void ContactTracker::ColliderLeaving(Collider& collider, bool notify) {
    std::vector<Pair> ended;
    auto involves = [&](const Pair& p) { return p.a == &collider || p.b == &collider; };
    for (const Pair& pair : m_triggers)
        if (involves(pair)) ended.push_back(pair);
    std::erase_if(m_triggers, involves);
    std::erase_if(m_touches, involves);
    if (!notify) return;
    for (const Pair& pair : ended) DeliverTrigger(pair, false);
}

void ContactTracker::DeliverTrigger(const Pair& pair, bool enter) {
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
    if (pair.aRef && pair.bRef) send(*pair.b, *pair.a);
}

void ContactTracker::DeliverCollision(const Touch& touch) {
    const Pair& pair = touch.pair;
    if (pair.aRef && pair.bRef) {
        Deliver(*pair.a, "OnCollisionEnter", [&](Behaviour& b) {
            b.OnCollisionEnter(SeenFrom(*pair.b, touch.point, touch.normalOnB, touch.velocityA - touch.velocityB));
        });
    }
    if (pair.aRef && pair.bRef) {
        Deliver(*pair.b, "OnCollisionEnter", [&](Behaviour& b) {
            b.OnCollisionEnter(SeenFrom(*pair.a, touch.point, -touch.normalOnB, touch.velocityB - touch.velocityA));
        });
    }
}

}  // namespace engine
