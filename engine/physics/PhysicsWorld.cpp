#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Time.h"
#include "engine/physics/Bindings.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/CollisionConfiguration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Pairs on layers that never touch are not kept at all: in a crowd most boxes that overlap are a
// character's body and the limbs around it, which would otherwise be paired, walked and dropped
// again every step, and would join into one simulation island bodies that never touch (a dead
// character's body, still turning, would keep the ragdoll lying across its box from sleeping).
class TouchingPairsFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        return PhysicsWorld::Get().ObjectsMayTouch(*static_cast<const btCollisionObject*>(a->m_clientObject),
                                                   *static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

// Bullet's world, told what it cannot know: a kinematic body moves only when it is placed or
// swept by MovePosition.
class PlacedObjectsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // A kinematic body's velocity is how far it was swept this step. One that was only placed (its
    // pose and interpolation pose agree) stands still; working that out the long way for every
    // resting part costs time and leaves rounding spin.
    void saveKinematicState(btScalar timeStep) override {
        if (timeStep == 0) return;
        const btVector3 still(0, 0, 0);
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            if (body->getMotionState() || !(body->getInterpolationWorldTransform() == body->getWorldTransform())) {
                body->saveKinematicState(timeStep);
                continue;
            }
            body->setLinearVelocity(still);
            body->setAngularVelocity(still);
            body->setInterpolationLinearVelocity(still);
            body->setInterpolationAngularVelocity(still);
        }
    }

    // Bullet moves only the dynamic bodies; PhysicsWorld refreshes the boxes of whatever it places.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (btRigidBody::upcast(object) && !object->isStaticOrKinematicObject() && object->isActive())
                updateSingleAabb(object);
        }
    }
};

}  // namespace

struct PhysicsWorld::Bullet {
    CollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PlacedObjectsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    TouchingPairsFilter touchingPairs;
};

namespace {

btTransform BodyPose(const Rigidbody& body) {
    const WorldPose& pose = body.transform().worldPose();
    return ToBt(pose.position, pose.rotation);
}

// The collider's volume sits at its centre, which scales with the object.
btTransform ColliderPose(const Collider& collider) {
    const WorldPose& pose = collider.transform().worldPose();
    return ToBt(pose.position + pose.rotation * Vector3::Scale(collider.center(), pose.scale), pose.rotation);
}

bool SamePose(const btTransform& a, const btTransform& b) {
    constexpr btScalar kTolerance = 1e-5f;
    return (a.getOrigin() - b.getOrigin()).length2() < kTolerance * kTolerance &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < kTolerance;
}

// Bullet's damping is a fraction lost per second; the component's drag is the usual
// v' = v / (1 + drag * dt) per step.
btScalar DampingPerSecond(float drag) {
    const float dt = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02f;
    const float keptPerSecond = std::pow(1.0f + std::max(drag, 0.0f) * dt, -1.0f / dt);
    return 1.0f - keptPerSecond;
}

btVector3 ClampLength(const btVector3& v, float maxLength) {
    const btScalar length = v.length();
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

// The layer an object is filtered by rides on it: every pair test reads it, and it changes only
// when the object's layer does (RefilterPairsIfLayersChanged).
int LayerOf(const btCollisionObject& object) { return object.getUserIndex2(); }

void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
}

// Triggers are the only objects without contact response.
bool IsTrigger(const btCollisionObject& object) { return !object.hasContactResponse(); }

void DropContactCache(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
    if (!pair.m_algorithm) return;
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
}

// Placed objects (kinematic bodies and standalone colliders) get broadphase boxes with this much
// room on every side. An animated part moves a little every frame; with a tight box each move would
// re-sort Bullet's tree and search it for new pairs.
constexpr btScalar kPlacedBoxRoom = 0.25f;
// And this much more on each side the object left its last box by: the limbs of a running
// character keep their box for a few frames instead of one or two.
constexpr btScalar kPlacedBoxLead = 0.5f;
// Bullet stretches the tree's box of whatever moved ahead of it by this share of its size, for the
// same reason: a dynamic body in steady motion would otherwise leave its box at every step.
constexpr btScalar kMovingBoxLead = 0.5f;

// A tree of resting objects this much larger than at its last build is built again (besides
// growing by half): a few objects coming to rest do not warrant it.
constexpr int kRestingTreeSlack = 16;
// Bullet builds the tree top-down and pairs the last few objects of each branch bottom-up, in time
// cubic in their number; this many keeps a build of a few thousand objects to about a millisecond.
constexpr int kRestingTreeBottomUpBelow = 16;

bool Contains(const btBroadphaseProxy& proxy, const btVector3& min, const btVector3& max) {
    return proxy.m_aabbMin.x() <= min.x() && proxy.m_aabbMin.y() <= min.y() && proxy.m_aabbMin.z() <= min.z() &&
           max.x() <= proxy.m_aabbMax.x() && max.y() <= proxy.m_aabbMax.y() && max.z() <= proxy.m_aabbMax.z();
}

template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components torn down at exit still find the world they leave.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    m_layerCollides.fill(~std::uint32_t(0));
    StartAfresh();
}

void PhysicsWorld::StartAfresh() {
    m_bullet.reset();
    m_bullet = std::make_unique<Bullet>();
    m_bullet->world.setGravity(ToBt(m_gravity));
    // Static objects are few to move; their boxes are refreshed when they do.
    m_bullet->world.setForceUpdateAllAabbs(false);
    m_bullet->broadphase.m_prediction = kMovingBoxLead;
    m_bullet->dispatcher.setNearCallback(&PhysicsWorld::NearCallback);
    m_bullet->world.getPairCache()->setOverlapFilterCallback(&m_bullet->touchingPairs);
    m_layersSeenAt = GameObject::layerChangeCount();
    m_contacts = ContactTracker();
    m_restingTreeBuiltAt = 0;
    m_syncedAtChange = ~std::uint64_t(0);
    m_usedSinceFresh = false;
}

PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return m_bullet->world; }

btBroadphaseInterface& PhysicsWorld::broadphase() { return m_bullet->broadphase; }

std::size_t PhysicsWorld::bulletObjectCount() const {
    return static_cast<std::size_t>(m_bullet->world.getNumCollisionObjects());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    m_gravity = gravity;
    m_bullet->world.setGravity(ToBt(gravity));
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    const std::uint32_t bitA = std::uint32_t(1) << layerA;
    const std::uint32_t bitB = std::uint32_t(1) << layerB;
    if (LayersCollide(layerA, layerB) == collide) return;
    if (collide) {
        m_layerCollides[layerA] |= bitB;
        m_layerCollides[layerB] |= bitA;
    } else {
        m_layerCollides[layerA] &= ~bitB;
        m_layerCollides[layerB] &= ~bitA;
    }
    m_anyLayerPairIgnored = std::any_of(m_layerCollides.begin(), m_layerCollides.end(),
                                        [](std::uint32_t row) { return row != ~std::uint32_t(0); });
    // Pairs are kept or not by the rule when they were found: the entries on either layer look
    // for their pairs again.
    btCollisionObjectArray& objects = m_bullet->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (LayerOf(*objects[i]) == layerA || LayerOf(*objects[i]) == layerB)
            m_bullet->world.refreshBroadphaseProxy(objects[i]);
}

void PhysicsWorld::RefilterPairsIfLayersChanged() {
    if (m_layersSeenAt == GameObject::layerChangeCount()) return;
    m_layersSeenAt = GameObject::layerChangeCount();
    auto refilter = [this](btCollisionObject& object, const GameObject& owner) {
        if (LayerOf(object) == owner.layer()) return;
        object.setUserIndex2(owner.layer());
        m_bullet->world.refreshBroadphaseProxy(&object);
    };
    for (Rigidbody* body : m_bodies) refilter(*body->m_binding->body, body->gameObject());
    for (Collider* collider : m_colliders)
        if (btCollisionObject* object = collider->m_binding->object.get()) refilter(*object, collider->gameObject());
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    CheckLayer(layerA);
    CheckLayer(layerB);
    return (m_layerCollides[layerA] >> layerB) & 1u;
}

bool PhysicsWorld::ObjectsMayTouch(const btCollisionObject& a, const btCollisionObject& b) const {
    if (!m_anyLayerPairIgnored) return true;
    return (m_layerCollides[LayerOf(a)] >> LayerOf(b)) & 1u;
}

Rigidbody* PhysicsWorld::NearestRigidbody(const Collider& collider) const {
    // Component by component rather than through GetComponents: after any reparenting every moved
    // collider asks again, and a sync should not allocate.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->m_binding) return body;
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::RigidbodyOf(const Collider& collider) {
    return collider.m_binding ? collider.m_binding->body.Get() : nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    switch (static_cast<BodyOwner>(object->getUserIndex())) {
        case BodyOwner::Collider: return static_cast<Collider*>(object->getUserPointer());
        case BodyOwner::Rigidbody: {
            const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
            const auto& solids = body->m_binding->solids;
            if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size()) return solids[childIndex];
            return solids.empty() ? nullptr : solids.front();
        }
    }
    return nullptr;
}

Vector3 PhysicsWorld::VelocityBeforeStep(const Collider& collider) const {
    const Rigidbody* body = RigidbodyOf(collider);
    if (!body || !body->m_binding) return Vector3::zero();
    return body->isKinematic() ? FromBt(body->m_binding->body->getLinearVelocity()) : body->m_binding->preStepVelocity;
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Only pairs whose layers touch are in the cache (TouchingPairsFilter).
    if (!IsTrigger(a) && !IsTrigger(b)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // No contact cache (one from before is dropped): a trigger asks only whether volumes overlap,
    // not for points or depths.
    DropContactCache(pair, dispatcher);
    PhysicsWorld& world = Get();
    if (dispatcher.needsCollision(&a, &b)) world.m_contacts.TestTriggerPair(a, b, world);
}

// --- colliders ---------------------------------------------------------------------------------

// What a level simulates must not depend on what earlier levels in the process left in Bullet's
// pair cache, trees and pools (the order of pairs steers the solver), so an emptied world is built
// anew when the next object comes in.
void PhysicsWorld::StartAfreshIfEmptied() {
    if (!m_bodies.empty() || !m_colliders.empty() || !m_usedSinceFresh) return;
    StartAfresh();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.m_binding) return;
    StartAfreshIfEmptied();
    m_usedSinceFresh = true;
    collider.m_binding = std::make_unique<ColliderBinding>();
    m_colliders.push_back(&collider);
    Bind(collider, NearestRigidbody(collider));
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool notify) {
    if (!collider.m_binding) return;
    EraseValue(m_colliders, &collider);
    Unbind(collider, notify);
    Ref<Collider> alive(&collider);
    m_contacts.ColliderLeaving(collider, notify);
    if (alive) collider.m_binding.reset();
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
    if (!collider.m_binding) return;
    Unbind(collider, true);
    Bind(collider, NearestRigidbody(collider));
}

void PhysicsWorld::Bind(Collider& collider, Rigidbody* body) {
    ColliderBinding& binding = *collider.m_binding;
    const Transform& t = collider.transform();
    binding.builtScale = t.lossyScale();
    binding.shape = collider.BuildShape(binding.builtScale);
    binding.body.Reset(body);
    binding.syncedVersion = t.version();
    binding.parentingChecked = Transform::parentingVersion();
    if (body && !collider.isTrigger()) {
        body->m_binding->solids.push_back(&collider);
        RebuildCompound(*body);
        return;
    }
    if (body) body->m_binding->triggers.push_back(&collider);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(binding.shape.get());
    object->setWorldTransform(ColliderPose(collider));
    object->setUserPointer(&collider);
    object->setUserIndex(static_cast<int>(BodyOwner::Collider));
    int group = PhysicsGroup::StaticSolid;
    int mask = PhysicsGroup::DynamicSolid | PhysicsGroup::BodyTrigger;
    if (collider.isTrigger()) {
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Always active, so that sleeping bodies inside keep overlapping and moves are seen.
        object->setActivationState(DISABLE_DEACTIVATION);
        group = body ? PhysicsGroup::BodyTrigger : PhysicsGroup::StaticTrigger;
        mask = body ? PhysicsGroup::All
                    : PhysicsGroup::KinematicSolid | PhysicsGroup::DynamicSolid | PhysicsGroup::BodyTrigger;
    } else {
        // As Bullet marks its own static bodies: a resting body on the floor then costs no
        // contact work until something wakes it.
        object->setActivationState(ISLAND_SLEEPING);
    }
    object->setUserIndex2(collider.gameObject().layer());
    m_bullet->world.addCollisionObject(object.get(), group, mask);
    binding.object = std::move(object);
}

void PhysicsWorld::Unbind(Collider& collider, bool useTransforms) {
    ColliderBinding& binding = *collider.m_binding;
    if (binding.object) {
        m_bullet->world.removeCollisionObject(binding.object.get());
        binding.object.reset();
    }
    if (Rigidbody* body = binding.body.Get(); body && body->m_binding) {
        RigidbodyBinding& rb = *body->m_binding;
        EraseValue(rb.triggers, &collider);
        const auto it = std::find(rb.solids.begin(), rb.solids.end(), &collider);
        if (it != rb.solids.end()) {
            if (useTransforms) {
                rb.solids.erase(it);
                RebuildCompound(*body);
            } else {
                // Torn down: the other children keep their placement; Bullet moves the last child
                // into the freed slot, and so does the list.
                const auto index = static_cast<std::size_t>(it - rb.solids.begin());
                rb.compound->removeChildShapeByIndex(static_cast<int>(index));
                rb.solids[index] = rb.solids.back();
                rb.solids.pop_back();
            }
        }
    }
    binding.shape.reset();
}

void PhysicsWorld::RebuildCompound(Rigidbody& body) {
    CharacterJoint::PauseLinksOf(body);
    RigidbodyBinding& rb = *body.m_binding;
    btCompoundShape& compound = *rb.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const btTransform toBody = BodyPose(body).inverse();
    for (Collider* collider : rb.solids)
        compound.addChildShape(toBody * ColliderPose(*collider), collider->m_binding->shape.get());
    ApplySettings(body);
    btRigidBody& object = *rb.body;
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        m_bullet->world.updateSingleAabb(&object);
        // Contact caches refer to the old children by index.
        m_bullet->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &m_bullet->dispatcher);
    }
    CharacterJoint::UpdateLinksOf(body);
}

// --- rigidbodies -------------------------------------------------------------------------------

void PhysicsWorld::AddRigidbody(Rigidbody& body) {
    if (body.m_binding) return;
    StartAfreshIfEmptied();
    m_usedSinceFresh = true;
    body.m_binding = std::make_unique<RigidbodyBinding>();
    RigidbodyBinding& rb = *body.m_binding;
    rb.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(body.m_mass, nullptr, rb.compound.get(), btVector3(0, 0, 0));
    rb.body = std::make_unique<btRigidBody>(info);
    rb.body->setUserPointer(&body);
    rb.body->setUserIndex(static_cast<int>(BodyOwner::Rigidbody));
    const btTransform pose = BodyPose(body);
    rb.body->setWorldTransform(pose);
    rb.body->setInterpolationWorldTransform(pose);
    rb.syncedVersion = body.transform().version();
    m_bodies.push_back(&body);
    ApplySettings(body);
    AddBodyToWorld(body);
    if (!body.m_isKinematic) {
        rb.body->setLinearVelocity(ToBt(body.m_velocity));
        rb.body->setAngularVelocity(ToBt(body.m_angularVelocity));
    }
    Reattach(body);
    CharacterJoint::UpdateLinksOf(body);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& body, bool notify) {
    if (!body.m_binding) return;
    CharacterJoint::DropLinksOf(body);
    RigidbodyBinding& rb = *body.m_binding;
    body.m_velocity = FromBt(rb.body->getLinearVelocity());
    body.m_angularVelocity = FromBt(rb.body->getAngularVelocity());
    std::vector<Collider*> attached = rb.solids;
    attached.insert(attached.end(), rb.triggers.begin(), rb.triggers.end());
    for (Collider* collider : attached) Unbind(*collider, false);
    m_bullet->world.removeRigidBody(rb.body.get());
    EraseValue(m_bodies, &body);
    body.m_binding.reset();
    if (!notify) return;
    // The colliders stay in the world, now with the next rigidbody up or static.
    for (Collider* collider : attached)
        if (collider->m_binding) Bind(*collider, NearestRigidbody(*collider));
}

void PhysicsWorld::RigidbodySettingsChanged(Rigidbody& body) {
    if (!body.m_binding) return;
    btRigidBody& object = *body.m_binding->body;
    CharacterJoint::PauseLinksOf(body);
    m_bullet->world.removeRigidBody(&object);
    ApplySettings(body);
    AddBodyToWorld(body);
    CharacterJoint::UpdateLinksOf(body);
}

void PhysicsWorld::ApplySettings(Rigidbody& body) {
    RigidbodyBinding& rb = *body.m_binding;
    btRigidBody& object = *rb.body;
    if (body.m_isKinematic) {
        object.setMassProps(0, btVector3(0, 0, 0));
        object.setLinearVelocity(btVector3(0, 0, 0));
        object.setAngularVelocity(btVector3(0, 0, 0));
        object.setActivationState(DISABLE_DEACTIVATION);
    } else {
        const btScalar mass = std::max(body.m_mass, 1e-6f);
        btVector3 inertia(0, 0, 0);
        if (rb.compound->getNumChildShapes() > 0) rb.compound->calculateLocalInertia(mass, inertia);
        object.setMassProps(mass, inertia);
        object.forceActivationState(ACTIVE_TAG);
        object.activate(true);
    }
    // setMassProps marks massless bodies static; a kinematic body must stay in the simulation.
    int flags =
        object.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.m_isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.updateInertiaTensor();
    if (body.m_useGravity) {
        object.setFlags(object.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        object.setGravity(ToBt(m_gravity));
    } else {
        object.setFlags(object.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        object.setGravity(btVector3(0, 0, 0));
    }
    object.setDamping(DampingPerSecond(body.m_drag), DampingPerSecond(body.m_angularDrag));
    object.setAngularFactor(
        btVector3(body.m_freezeRotationX ? 0 : 1, body.m_freezeRotationY ? 0 : 1, body.m_freezeRotationZ ? 0 : 1));
}

void PhysicsWorld::AddBodyToWorld(Rigidbody& body) {
    const bool kinematic = body.m_isKinematic;
    const int group = kinematic ? PhysicsGroup::KinematicSolid : PhysicsGroup::DynamicSolid;
    const int mask = kinematic ? PhysicsGroup::DynamicSolid | PhysicsGroup::StaticTrigger | PhysicsGroup::BodyTrigger
                               : PhysicsGroup::All;
    body.m_binding->body->setUserIndex2(body.gameObject().layer());
    m_bullet->world.addRigidBody(body.m_binding->body.get(), group, mask);
}

void PhysicsWorld::Reattach(Rigidbody& root) {
    for (Collider* collider : root.GetComponentsInChildren<Collider>()) {
        if (!collider->m_binding) continue;
        Rigidbody* nearest = NearestRigidbody(*collider);
        if (nearest == RigidbodyOf(*collider)) continue;
        Unbind(*collider, true);
        Bind(*collider, nearest);
    }
}

// --- stepping ----------------------------------------------------------------------------------

void PhysicsWorld::SyncRigidbody(Rigidbody& body, std::uint64_t version) {
    RigidbodyBinding& rb = *body.m_binding;
    // Set through the transform: a teleport, not a sweep, so nothing is pushed on the way.
    const btTransform pose = BodyPose(body);
    rb.body->setWorldTransform(pose);
    rb.body->setInterpolationWorldTransform(pose);
    rb.body->activate(true);
    if (body.m_isKinematic) PlaceBox(*rb.body);
    else m_bullet->world.updateSingleAabb(rb.body.get());
    rb.syncedVersion = version;
}

void PhysicsWorld::PlaceBox(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // As Bullet pads its own boxes, so that contacts about to begin are found.
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= pad;
    max += pad;
    if (!((max - min).length2() < btScalar(1e12))) {
        // Overflowing or not a number: Bullet's own update takes the object out and says so.
        m_bullet->world.updateSingleAabb(&object);
        return;
    }
    if (Contains(*proxy, min, max)) return;
    btVector3 low = min;
    btVector3 high = max;
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] -= kPlacedBoxRoom + (min[axis] < proxy->m_aabbMin[axis] ? kPlacedBoxLead : 0);
        high[axis] += kPlacedBoxRoom + (max[axis] > proxy->m_aabbMax[axis] ? kPlacedBoxLead : 0);
    }
    m_bullet->broadphase.setAabb(proxy, low, high, &m_bullet->dispatcher);
}

void PhysicsWorld::SyncCollider(Collider& collider, std::uint64_t version) {
    ColliderBinding& binding = *collider.m_binding;
    const Transform& t = collider.transform();
    binding.syncedVersion = version;
    // A new parent may bring another rigidbody, a new scale another shape. Rigidbodies that come
    // or go rebind the colliders they concern themselves.
    Rigidbody* nearest = binding.body.Get();
    if (binding.parentingChecked != Transform::parentingVersion()) {
        nearest = NearestRigidbody(collider);
        binding.parentingChecked = Transform::parentingVersion();
    }
    if (nearest != binding.body.Get() || t.lossyScale() != binding.builtScale) {
        Unbind(collider, true);
        Bind(collider, nearest);
        return;
    }
    if (binding.object) {
        binding.object->setWorldTransform(ColliderPose(collider));
        PlaceBox(*binding.object);
        return;
    }
    Rigidbody* body = binding.body.Get();
    if (!body || &body->gameObject() == &collider.gameObject()) return;
    // A collider on a child object: rebuild the body's shape only if it really moved on the body.
    RigidbodyBinding& rb = *body->m_binding;
    const auto index = std::find(rb.solids.begin(), rb.solids.end(), &collider) - rb.solids.begin();
    const btTransform onBody = BodyPose(*body).inverse() * ColliderPose(collider);
    if (!SamePose(onBody, rb.compound->getChildTransform(static_cast<int>(index)))) RebuildCompound(*body);
}

void PhysicsWorld::SyncTransforms() {
    // Most objects stand still between two syncs: for them only the versions are compared.
    for (Rigidbody* body : m_bodies) {
        const std::uint64_t version = body->transform().version();
        if (version != body->m_binding->syncedVersion) SyncRigidbody(*body, version);
    }
    // Rebinding on a scale change edits the list; go over a copy (kept, so that no sync allocates).
    m_syncing.assign(m_colliders.begin(), m_colliders.end());
    for (Collider* collider : m_syncing) {
        if (!collider->m_binding) continue;
        const std::uint64_t version = collider->transform().version();
        if (version != collider->m_binding->syncedVersion) SyncCollider(*collider, version);
    }
}

void PhysicsWorld::SyncIfMoved() {
    if (m_syncedAtChange == Transform::changeCount()) return;
    SyncTransforms();
    m_syncedAtChange = Transform::changeCount();
}

void PhysicsWorld::BeforeStep(Rigidbody& body, float dt) {
    RigidbodyBinding& rb = *body.m_binding;
    btRigidBody& object = *rb.body;
    rb.driveVelocity = Vector3::zero();
    rb.movedKinematically = false;
    if (body.m_isKinematic) {
        if (rb.movePosition || rb.moveRotation) {
            // The previous pose stays the interpolation pose, so Bullet sees the sweep's velocity.
            btTransform target = object.getWorldTransform();
            if (rb.movePosition) target.setOrigin(ToBt(*rb.movePosition));
            if (rb.moveRotation) target.setRotation(ToBt(rb.moveRotation->normalized()));
            object.setWorldTransform(target);
            PlaceBox(object);
            rb.movedKinematically = true;
        }
    } else {
        const bool pushed = rb.force != Vector3::zero() || rb.torque != Vector3::zero() ||
                            rb.velocityChange != Vector3::zero() || rb.angularVelocityChange != Vector3::zero() ||
                            rb.angularImpulse != Vector3::zero() || rb.movePosition || rb.moveRotation;
        if (pushed) object.activate(true);
        if (rb.moveRotation) {
            btTransform pose = object.getWorldTransform();
            pose.setRotation(ToBt(rb.moveRotation->normalized()));
            object.setWorldTransform(pose);
            object.setInterpolationWorldTransform(pose);
        }
        object.setLinearVelocity(object.getLinearVelocity() + ToBt(rb.velocityChange));
        const btVector3 spin = object.getAngularVelocity() + ToBt(rb.angularVelocityChange) +
                               object.getInvInertiaTensorWorld() * ToBt(rb.angularImpulse);
        object.setAngularVelocity(ClampLength(spin * object.getAngularFactor(), body.m_maxAngularVelocity));
        object.applyCentralForce(ToBt(rb.force));
        object.applyTorque(ToBt(rb.torque));
        rb.preStepVelocity = FromBt(object.getLinearVelocity());
        if (rb.movePosition && dt > 0) {
            // Driven, not placed: the solver stops the body at whatever is in the way.
            rb.driveVelocity = (*rb.movePosition - FromBt(object.getWorldTransform().getOrigin())) / dt;
        }
        if (rb.driveVelocity != Vector3::zero()) {
            object.setLinearVelocity(object.getLinearVelocity() + ToBt(rb.driveVelocity));
            // Friction would hold back a body walked along the ground; it returns after the step.
            rb.frictionWhileNotDriven = object.getFriction();
            object.setFriction(0);
        }
    }
    rb.force = rb.torque = rb.velocityChange = rb.angularVelocityChange = rb.angularImpulse = Vector3::zero();
    rb.movePosition.reset();
    rb.moveRotation.reset();
}

bool PhysicsWorld::AfterStep(Rigidbody& body) {
    RigidbodyBinding& rb = *body.m_binding;
    btRigidBody& object = *rb.body;
    if (body.m_isKinematic) return rb.movedKinematically;
    if (rb.driveVelocity != Vector3::zero()) {
        // Take the drive back off, as far as it still shows: a blocked body keeps no push.
        const btVector3 drive = ToBt(rb.driveVelocity);
        const btVector3 along = drive.normalized();
        const btScalar kept = object.getLinearVelocity().dot(along);
        const btScalar removed = std::clamp(kept, btScalar(0), drive.length());
        object.setLinearVelocity(object.getLinearVelocity() - along * removed);
        object.setFriction(rb.frictionWhileNotDriven);
    }
    object.setAngularVelocity(ClampLength(object.getAngularVelocity(), body.m_maxAngularVelocity));
    return object.isActive();
}

void PhysicsWorld::WriteBack(const std::vector<Rigidbody*>& moved) {
    // Parents first: writing a parent's pose later would carry its children off their bodies.
    auto depth = [](const Rigidbody* body) {
        int levels = 0;
        for (const Transform* t = body->transform().parent(); t; t = t->parent()) ++levels;
        return levels;
    };
    // Besides the moved bodies, any resting dynamic body that hangs below another object: when
    // what it hangs from moves, the simulation still holds it where it rests (a settled ragdoll
    // under its character's body), so it is written back at its own pose, not carried along.
    struct Entry {
        int levels;
        bool moved;
        Rigidbody* body;
    };
    std::vector<Entry> ordered;
    ordered.reserve(moved.size());
    for (Rigidbody* body : moved) ordered.push_back({depth(body), true, body});
    for (Rigidbody* body : m_bodies)
        if (!body->m_isKinematic && body->transform().parent() && !body->m_binding->body->isActive())
            ordered.push_back({depth(body), false, body});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Entry& a, const Entry& b) { return a.levels < b.levels; });
    std::vector<Rigidbody*> written;
    written.reserve(ordered.size());
    for (const Entry& entry : ordered) {
        RigidbodyBinding& rb = *entry.body->m_binding;
        // Every transform was synced before the step, so a resting body's changed version means a
        // pose written above it in this pass carried it.
        if (!entry.moved && entry.body->transform().version() == rb.syncedVersion) continue;
        const btTransform& pose = rb.body->getWorldTransform();
        entry.body->transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        written.push_back(entry.body);
    }
    // Only now are the versions final. The bodies' own shapes moved with them; triggers follow at the next sync.
    for (Rigidbody* body : written) {
        RigidbodyBinding& rb = *body->m_binding;
        rb.syncedVersion = body->transform().version();
        for (Collider* collider : rb.solids) collider->m_binding->syncedVersion = collider->transform().version();
    }
}

void PhysicsWorld::RebuildRestingTreeIfGrown() {
    // Objects that stop moving sink into Bullet's tree of resting objects one at a time, which
    // leaves it badly shaped for the queries that walk it; it is built afresh whenever it has grown
    // by half since its last build (a level coming in), and never otherwise.
    btDbvt& resting = m_bullet->broadphase.m_sets[1];
    m_restingTreeBuiltAt = std::min(m_restingTreeBuiltAt, resting.m_leaves);
    if (resting.m_leaves <= m_restingTreeBuiltAt + m_restingTreeBuiltAt / 2 + kRestingTreeSlack) return;
    resting.optimizeTopDown(kRestingTreeBottomUpBelow);
    m_restingTreeBuiltAt = resting.m_leaves;
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    SyncIfMoved();
    RefilterPairsIfLayersChanged();
    for (Rigidbody* body : m_bodies) BeforeStep(*body, dt);
    m_bullet->world.stepSimulation(dt, 0);
    RebuildRestingTreeIfGrown();
    std::vector<Rigidbody*> moved;
    for (Rigidbody* body : m_bodies)
        if (AfterStep(*body)) moved.push_back(body);
    WriteBack(moved);
    m_contacts.Scan(m_bullet->dispatcher, *this);
}

}  // namespace engine
