/*
 * Turns a held pointer drag into a push on the object's Rigidbody. Update measures the drag from
 * the press point and stores a unit ground direction, or zero while the button is up. FixedUpdate
 * passes that stored direction to MoveInDirection, which adds the force and, if asked, turns the
 * object. Awake looks up the body and camera first and throws when the body is missing.
 */
#include "game/controls/InfinityControls.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER_COMPONENT(InfinityControls, "InfinityControls");

using engine::Vector3;

void InfinityControls::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_speed", m_speed);
    f("m_rotationLerp", m_rotationLerp);
    f("m_direction", m_direction);
    f("m_setLookAt", m_setLookAt);
}

void InfinityControls::Awake() {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        throw std::logic_error("InfinityControls on \"" + gameObject().name() + "\" needs a Rigidbody on its object");
    }
    m_body.Reset(body);
    m_camera.Reset(engine::Camera::main());
}

Vector3 InfinityControls::PointerViewportPosition() const {
    const Vector3 screen = engine::Input::mousePosition();
    // Both branches give viewport units, so a drag is measured alike at any resolution.
    if (const engine::Camera* camera = m_camera.Get()) return camera->ScreenToViewportPoint(screen);
    return {screen.x / static_cast<float>(engine::Screen::width()),
            screen.y / static_cast<float>(engine::Screen::height()), 0.0f};
}

void InfinityControls::Update() {
    if (engine::Input::GetMouseButtonDown(0)) m_initialMousePress = PointerViewportPosition();
    if (!engine::Input::GetMouseButton(0)) {
        m_directionVec = Vector3::zero();
        return;
    }
    // A press at (0.5, 0.5) dragged to (0.8, 0.9) gives (0.3, 0.4), normalized to (0.6, 0.8) and
    // stored as (0.6, 0, 0.8).
    const Vector3 drag = PointerViewportPosition() - m_initialMousePress;
    const Vector3 onScreen = Vector3(drag.x, drag.y, 0.0f).normalized();
    m_directionVec = {onScreen.x, 0.0f, onScreen.y};
}

void InfinityControls::FixedUpdate() { MoveInDirection(m_directionVec); }

void InfinityControls::MoveInDirection(const Vector3& dir) {
    engine::Rigidbody* body = m_body.Get();
    // A zero direction stops here, since LookRotation below needs a direction to face.
    if (body == nullptr || dir == Vector3::zero()) return;
    body->AddForce(dir * m_speed * Sign() * engine::Time::fixedDeltaTime(), engine::ForceMode::Force);
    if (!m_setLookAt) return;
    const Vector3 facing{dir.x * Sign(), 0.0f, dir.z * Sign()};
    engine::Transform& own = transform();
    // The lerp is a share of the remaining turn per physics step: at 0.5, 90 degrees shrink to 45,
    // then 22.5.
    own.SetRotation(engine::Quaternion::Slerp(own.rotation(), engine::Quaternion::LookRotation(facing, Vector3::up()),
                                              m_rotationLerp));
}
