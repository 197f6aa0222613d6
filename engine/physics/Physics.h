#pragma once

#include <optional>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger volumes: as the global setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The first thing a ray met. The pointers are valid until objects are next destroyed.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's rigidbody, null for static colliders
    Transform* transform = nullptr;  // the object that owns the hit body: the rigidbody's, else the collider's
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

// Queries against the physics world and its global settings. Bodies move only in the fixed step;
// queries see every transform as it stands, moved ones being pushed to their bodies first.
class Physics {
public:
    // The first collider along the ray within maxDistance, on the layers of `layerMask`.
    // Layer 2 ("Ignore Raycast") is never hit; colliders that contain the origin are not hit.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = Mathf::Infinity,
                                             int layerMask = LayerMask::DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider touching or inside the sphere, each once.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = LayerMask::AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether queries with QueryTriggerInteraction::UseGlobal see triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Objects on these two layers pass through each other and raise no trigger or collision
    // callbacks; queries still see both. Layers are 0..31; every pair collides by default.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);

    // Pushes transform changes made since the last step to the bodies now.
    static void SyncTransforms();

    // Back to the default settings (triggers hit, gravity, every layer pair colliding); the world itself empties as its objects are destroyed.
    static void ResetSettings();
};

}  // namespace engine
