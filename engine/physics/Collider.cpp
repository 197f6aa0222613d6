/*
 * Passes a collider's life and changes on to the physics world: enabling adds it, disabling or
 * destroying removes it, and a new centre or trigger flag asks for its shape to be updated.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/Fields.h"
#include "engine/physics/Bindings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Defined here, where Bindings.h is included, for the unique_ptr to ColliderBinding.
Collider::Collider() = default;

Collider::~Collider() {
    // Torn down without hooks (the whole world going): leave Bullet quietly.
    if (m_binding) PhysicsWorld::Get().RemoveCollider(*this, false);
}

void Collider::SetCenter(const Vector3& center) {
    m_center = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same flag again costs no rebuild.
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::RigidbodyOf(*this); }

void Collider::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("m_isTrigger", m_isTrigger);
    f("m_center", m_center);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(*this, true); }

void Collider::ShapeChanged() { PhysicsWorld::Get().ColliderShapeChanged(*this); }

}  // namespace engine
