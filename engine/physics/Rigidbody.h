#pragma once

#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class CharacterJoint;
struct RigidbodyBinding;

// How AddForce / AddTorque read their vector.
enum class ForceMode {
    Force,           // newtons (newton-metres), over the next physics step, mass (inertia) applies
    Acceleration,    // metres (radians) per second squared over the next step, mass ignored
    Impulse,         // newton-seconds at once, mass (inertia) applies
    VelocityChange,  // metres (radians) per second at once, mass ignored
};

// A simulated body. Dynamic bodies fall, collide and write their pose to the transform after each
// physics step; kinematic bodies go where they are moved and push dynamic ones out of the way.
// The colliders at or below its object (up to the next rigidbody) are its shape.
class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void SetMass(float mass);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool gravity);
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    // Radians per second; the simulation never spins the body faster.
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    bool freezeRotationX() const { return m_freezeRotationX; }
    bool freezeRotationY() const { return m_freezeRotationY; }
    bool freezeRotationZ() const { return m_freezeRotationZ; }
    // Rotation about a frozen world axis is never produced by contacts, forces or torques.
    void SetFreezeRotation(bool x, bool y, bool z);
    void SetFreezeRotation(bool all) { SetFreezeRotation(all, all, all); }

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);

    // The body's pose as the simulation holds it (the object's pose until it is in the world).
    Vector3 position() const;
    Quaternion rotation() const;

    // Moves the body at the next physics step. A kinematic body sweeps there and pushes what is in
    // the way; a dynamic body is driven there and stops at whatever blocks it.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class CharacterJoint;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    float m_maxAngularVelocity = 7.0f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_freezeRotationX = false;
    bool m_freezeRotationY = false;
    bool m_freezeRotationZ = false;
    // Kept while the body is out of the world, handed over when it enters.
    Vector3 m_velocity{0, 0, 0};
    Vector3 m_angularVelocity{0, 0, 0};
    std::unique_ptr<RigidbodyBinding> m_binding;
    // Joints on this body or linked to it: told before its Bullet body changes or goes.
    std::vector<Ref<CharacterJoint>> m_joints;
};

}  // namespace engine
