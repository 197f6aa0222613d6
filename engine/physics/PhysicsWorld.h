#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/ContactTracker.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDiscreteDynamicsWorld;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace engine {

class Collider;
class Rigidbody;

// The Bullet world behind the physics components: which collider belongs to which body, keeping
// bodies and transforms in step, and the fixed step itself. Components enter it when they are
// enabled on an active object and leave it when disabled, deactivated or destroyed.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();

    void AddCollider(Collider& collider);
    // `notify`: trigger exits go out to the behaviours (not while the engine is torn down).
    void RemoveCollider(Collider& collider, bool notify);
    void ColliderShapeChanged(Collider& collider);
    void AddRigidbody(Rigidbody& body);
    void RemoveRigidbody(Rigidbody& body, bool notify);
    // Kinematic flag, mass, gravity, damping or constraints changed.
    void RigidbodySettingsChanged(Rigidbody& body);

    // One fixed step of `dt` seconds: transforms to bodies, simulate, bodies to transforms, callbacks.
    void Step(float dt);
    // Bodies of static, kinematic and teleported objects follow their transforms.
    void SyncTransforms();
    // As SyncTransforms, only when some transform changed since the last; before queries and steps.
    void SyncIfMoved();

    // The collider behind a Bullet object (for a rigidbody, its compound child `childIndex`).
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    static Rigidbody* RigidbodyOf(const Collider& collider);
    // The velocity of the collider's body as the step began (what it hit something with).
    Vector3 VelocityBeforeStep(const Collider& collider) const;

    btDiscreteDynamicsWorld& bullet();
    btBroadphaseInterface& broadphase();
    std::size_t bulletObjectCount() const;
    // Which layers' objects touch; queries are not affected. Every pair collides by default.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    // Whether the two objects may touch by their layers (a rigidbody goes by its own object's layer).
    bool ObjectsMayTouch(const btCollisionObject& a, const btCollisionObject& b) const;

    Vector3 gravity() const { return m_gravity; }
    void SetGravity(const Vector3& gravity);

private:
    PhysicsWorld();
    struct Bullet;

    // Bullet's narrowphase for one broadphase pair: contacts for solid pairs on layers that touch,
    // exact overlap tests for trigger pairs.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    Rigidbody* NearestRigidbody(const Collider& collider) const;
    void Bind(Collider& collider, Rigidbody* body);
    void Unbind(Collider& collider, bool useTransforms);
    void RebuildCompound(Rigidbody& body);
    void AddBodyToWorld(Rigidbody& body);
    void ApplySettings(Rigidbody& body);
    // Colliders at or below `body`'s object whose nearest rigidbody differs from their current one.
    void Reattach(Rigidbody& root);
    // Builds Bullet's side anew; only while no object is in the world.
    void StartAfresh();
    void StartAfreshIfEmptied();
    // Its transform is at `version`, another than when it was last synced.
    void SyncCollider(Collider& collider, std::uint64_t version);
    void SyncRigidbody(Rigidbody& body, std::uint64_t version);
    // Refreshes the broadphase box of an object PhysicsWorld placed, only when it has left it.
    void PlaceBox(btCollisionObject& object);
    void BeforeStep(Rigidbody& body, float dt);
    // Settles the body's velocities after the step; true when its pose must go to its transform.
    bool AfterStep(Rigidbody& body);
    void WriteBack(const std::vector<Rigidbody*>& moved);
    void RebuildRestingTreeIfGrown();
    // Objects whose layer changed since their broadphase entry was made look for their pairs again.
    void RefilterPairsIfLayersChanged();

    std::unique_ptr<Bullet> m_bullet;
    std::vector<Collider*> m_colliders;
    std::vector<Collider*> m_syncing;  // SyncTransforms' copy of m_colliders
    std::vector<Rigidbody*> m_bodies;
    ContactTracker m_contacts;
    Vector3 m_gravity{0, -9.81f, 0};
    std::array<std::uint32_t, 32> m_layerCollides;  // bit b of row a: layers a and b touch
    bool m_anyLayerPairIgnored = false;
    int m_restingTreeBuiltAt = 0;  // leaves of Bullet's tree of resting objects when last built
    std::uint64_t m_syncedAtChange = ~std::uint64_t(0);
    bool m_usedSinceFresh = false;     // an object came in since Bullet's world was last built
    std::uint64_t m_layersSeenAt = 0;  // GameObject::layerChangeCount() when layers were last checked
};

}  // namespace engine
