#pragma once

#include <memory>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
struct ColliderBinding;

// A collision volume on a game object. It belongs to the nearest rigidbody at or above it (as one
// shape of that body) or, without one, is static. A trigger reports overlaps instead of blocking.
// Only enabled colliders on active objects take part.
class Collider : public Behaviour {
public:
    ~Collider() override;

    const Vector3& center() const { return m_center; }
    void SetCenter(const Vector3& center);
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    // The rigidbody this collider moves with; null while static or out of the world.
    Rigidbody* attachedRigidbody() const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The volume in the collider's own space (centre not applied), scaled by `scale`.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;

protected:
    Collider();
    // Called by the shape types when a dimension changes, so the world rebuilds the volume.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    Vector3 m_center{0, 0, 0};
    bool m_isTrigger = false;
    std::unique_ptr<ColliderBinding> m_binding;
};

}  // namespace engine
