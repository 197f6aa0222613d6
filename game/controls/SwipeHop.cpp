/*
 * Adds m_speed along the given direction to the body's velocity, whatever its mass; an object
 * without a Rigidbody does not hop. The four hop methods are registered so content can call them
 * by name.
 */
#include "game/controls/SwipeHop.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"

ENGINE_REGISTER_COMPONENT(SwipeHop, "SwipeHop");
ENGINE_REGISTER_METHOD(SwipeHop, HopForward);
ENGINE_REGISTER_METHOD(SwipeHop, HopBack);
ENGINE_REGISTER_METHOD(SwipeHop, HopLeft);
ENGINE_REGISTER_METHOD(SwipeHop, HopRight);

void SwipeHop::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_speed", m_speed);
}

void SwipeHop::Hop(const engine::Vector3& direction) {
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->AddForce(direction * m_speed, engine::ForceMode::VelocityChange);
}
