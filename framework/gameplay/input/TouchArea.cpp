/*
 * Turns pointer presses into DOWN and UP notifications on one static event. The pressed flag is
 * static as well, so a touch area can see in Update that a press received by another is still open
 * and report its release.
 */
#include "framework/gameplay/input/TouchArea.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/input/Input.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(TouchArea, "TouchArea");

PXCore::Event<TouchArea::InputEvent> TouchArea::Input{"TouchArea::Input"};

void TouchArea::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_workInScreenTransition", m_workInScreenTransition);
}

void TouchArea::OnPointerDown(const engine::PointerEventData&) {
    s_pressed = true;
    SendInputEvent(PressType::DOWN);
}

void TouchArea::OnPointerUp(const engine::PointerEventData&) {
    s_pressed = false;
    SendInputEvent(PressType::UP);
}

void TouchArea::Update() {
    // If OnPointerUp ran first, the flag is already clear and no second UP goes out from here.
    if (!m_workInScreenTransition || !s_pressed || !engine::Input::GetMouseButtonUp(0)) return;
    s_pressed = false;
    SendInputEvent(PressType::UP);
    m_workInScreenTransition = false;
}

}  // namespace PXGameplay
