/*
 * Holds a body's settings and connects them to the simulation. m_binding decides the path: while
 * it is set, velocity and pose are read from the Bullet body, and moves and forces are gathered in
 * the binding; without it, the fields and the transform answer and forces are dropped. Setters
 * that notify PhysicsWorld store the value first, because the world is handed only the object.
 * OnEnable and OnDisable ask the world to add and remove the body.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/core/Time.h"
#include "engine/physics/Bindings.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// NaN compares false with 0, so a sign test alone would let it through. Throwing before the
// caller's assignment leaves the old setting in place.
float CheckedNonNegative(float value, const char* what) {
    if (!std::isfinite(value) || value < 0.0f)
        throw std::invalid_argument(std::string(what) + " must be finite and not negative, got " +
                                    std::to_string(value));
    return value;
}

}  // namespace

// Defined here because the unique_ptr member needs the complete RigidbodyBinding, which the header
// only declares.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (m_binding) PhysicsWorld::Get().RemoveRigidbody(*this, false);
}

// Zero is refused, unlike for drag: AddForce divides impulses by the mass.
void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f)
        throw std::invalid_argument("rigidbody mass must be above 0, got " + std::to_string(mass));
    m_mass = mass;
    PhysicsWorld::Get().RigidbodySettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    PhysicsWorld::Get().RigidbodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool gravity) {
    m_useGravity = gravity;
    PhysicsWorld::Get().RigidbodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    m_drag = CheckedNonNegative(drag, "rigidbody drag");
    PhysicsWorld::Get().RigidbodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = CheckedNonNegative(drag, "rigidbody angular drag");
    PhysicsWorld::Get().RigidbodySettingsChanged(*this);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    m_maxAngularVelocity = CheckedNonNegative(radiansPerSecond, "rigidbody max angular velocity");
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    m_freezeRotationX = x;
    m_freezeRotationY = y;
    m_freezeRotationZ = z;
    PhysicsWorld::Get().RigidbodySettingsChanged(*this);
}

Vector3 Rigidbody::velocity() const { return m_binding ? FromBt(m_binding->body->getLinearVelocity()) : m_velocity; }

// The field is written even when the body is not given the value; while bound, velocity() reads
// the body instead. A zero velocity does not wake a sleeping body.
void Rigidbody::SetVelocity(const Vector3& velocity) {
    m_velocity = velocity;
    if (!m_binding || m_isKinematic) return;
    m_binding->body->setLinearVelocity(ToBt(velocity));
    if (velocity != Vector3::zero()) m_binding->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return m_binding ? FromBt(m_binding->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    m_angularVelocity = radiansPerSecond;
    if (!m_binding || m_isKinematic) return;
    btRigidBody& body = *m_binding->body;
    // The angular factor comes before the limit, so only the spin left on each axis is measured.
    // With a limit of 7, (0, 14, 0) under a factor of 1 becomes (0, 7, 0); the field keeps the
    // unscaled request.
    btVector3 spin = ToBt(radiansPerSecond) * body.getAngularFactor();
    const btScalar length = spin.length();
    if (length > m_maxAngularVelocity) spin *= m_maxAngularVelocity / length;
    body.setAngularVelocity(spin);
    if (radiansPerSecond != Vector3::zero()) body.activate(true);
}

Vector3 Rigidbody::position() const {
    return m_binding ? FromBt(m_binding->body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return m_binding ? FromBt(m_binding->body->getWorldTransform().getRotation()) : transform().rotation();
}

// While bound this only records a target: the call itself leaves position() unchanged, and a later
// target replaces an earlier one. Unbound, the transform jumps at once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (m_binding) {
        m_binding->movePosition = position;
    } else {
        transform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (m_binding) {
        m_binding->moveRotation = rotation;
    } else {
        transform().SetRotation(rotation);
    }
}

// Calls add up in the binding. With mass 2, an impulse of 10 adds 5 m/s; an acceleration of 10
// with a 0.02 s step adds 0.2 m/s. Force is stored without dividing by the mass.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!m_binding || m_isKinematic) return;
    RigidbodyBinding& rb = *m_binding;
    switch (mode) {
        case ForceMode::Force: rb.force += force; break;
        case ForceMode::Acceleration: rb.velocityChange += force * Time::fixedDeltaTime(); break;
        case ForceMode::Impulse: rb.velocityChange += force / m_mass; break;
        case ForceMode::VelocityChange: rb.velocityChange += force; break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!m_binding || m_isKinematic) return;
    RigidbodyBinding& rb = *m_binding;
    switch (mode) {
        case ForceMode::Force: rb.torque += torque; break;
        case ForceMode::Acceleration: rb.angularVelocityChange += torque * Time::fixedDeltaTime(); break;
        // Kept apart from angularVelocityChange because inertia has not been applied yet, whereas
        // AddForce can divide by the mass at once.
        case ForceMode::Impulse: rb.angularImpulse += torque; break;
        case ForceMode::VelocityChange: rb.angularVelocityChange += torque; break;
    }
}

// A body without a binding counts as awake.
bool Rigidbody::IsSleeping() const { return m_binding && !m_binding->body->isActive(); }

void Rigidbody::WakeUp() {
    if (m_binding) m_binding->body->activate(true);
}

// Only settings are listed; the velocities and the binding are left out.
void Rigidbody::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("m_mass", m_mass);
    f("m_drag", m_drag);
    f("m_angularDrag", m_angularDrag);
    f("m_useGravity", m_useGravity);
    f("m_isKinematic", m_isKinematic);
    f("m_maxAngularVelocity", m_maxAngularVelocity);
    f("m_freezeRotationX", m_freezeRotationX);
    f("m_freezeRotationY", m_freezeRotationY);
    f("m_freezeRotationZ", m_freezeRotationZ);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddRigidbody(*this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveRigidbody(*this, true); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Rigidbody, "Rigidbody");
