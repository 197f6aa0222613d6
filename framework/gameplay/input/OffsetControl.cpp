/*
 * Turns touch area presses into start, offset and stop calls on one registered receiver. The
 * static TouchArea::Input event brings the press, whose pointer position the tracker keeps; Update
 * then measures from it each frame until the release. Init subscribes and OnDestroy unsubscribes,
 * so the event does not keep calling a destroyed component.
 */
#include "framework/gameplay/input/OffsetControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(OffsetControl, "OffsetControl");

namespace {
// Shared by Init and OnDestroy, so that both name the same object and method.
TouchArea::InputEvent PressHandler(OffsetControl* control) {
    return TouchArea::InputEvent::Bind(control, &OffsetControl::TouchArea_Input);
}
}  // namespace

void OffsetControl::Reflect(engine::Fields& f) {
    SingletonComponent::Reflect(f);
    f("m_deadZone", m_tracker.m_deadZone);
    f("m_factor", m_tracker.m_factor);
}

void OffsetControl::Init() { TouchArea::Input.Subscribe(PressHandler(this)); }

void OffsetControl::OnDestroy() {
    SingletonComponent::OnDestroy();
    TouchArea::Input.Unsubscribe(PressHandler(this));
}

void OffsetControl::TouchArea_Input(TouchArea::PressType inputType) {
    IOffsetControllable* controllable = m_controllable.Get();
    if (controllable == nullptr) return;
    if (inputType == TouchArea::PressType::DOWN) {
        controllable->ControlStart();
        m_tracker.Press(engine::Input::mousePosition());
    } else {
        m_tracker.Release();
        controllable->ControlStop();
    }
}

void OffsetControl::Update() {
    if (!m_tracker.m_mouseDown) return;
    IOffsetControllable* controllable = m_controllable.Get();
    if (controllable == nullptr) return;
    // No follow distance: the offset keeps its full length and the press point stays where it was.
    const auto step =
        m_tracker.Track(engine::Input::mousePosition(), static_cast<float>(engine::Screen::width()), std::nullopt);
    if (step) controllable->ControlChanged(step->offset);
}

}  // namespace PXGameplay
