/*
 * Runs a joystick from touch area presses: the static event starts and stops it, and Update
 * reports the offset in between. The tracker holds the centre and the pressed state, and the
 * visual is placed from that same centre, so the two agree. Events and frames without a receiver
 * are ignored.
 */
#include "framework/gameplay/input/VirtualJoystick.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "framework/gameplay/input/CanvasPositioningExtensions.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(VirtualJoystick, "VirtualJoystick");

namespace {
// Init and OnDestroy both build their handler here, so the one removed matches the one added.
TouchArea::InputEvent PressHandler(VirtualJoystick* joystick) {
    return TouchArea::InputEvent::Bind(joystick, &VirtualJoystick::TouchArea_Input);
}
}  // namespace

void VirtualJoystick::Reflect(engine::Fields& f) {
    SingletonComponent::Reflect(f);
    f("m_followDistance", m_followDistance);
    f("m_deadZone", m_tracker.m_deadZone);
    f("m_factor", m_tracker.m_factor);
    f("m_canvas", m_canvas);
    f("m_uiVisuals", m_uiVisuals);
}

void VirtualJoystick::Init() { TouchArea::Input.Subscribe(PressHandler(this)); }

void VirtualJoystick::OnDestroy() {
    SingletonComponent::OnDestroy();
    // The notification is static and outlives this component: never leave it calling a freed one.
    TouchArea::Input.Unsubscribe(PressHandler(this));
}

void VirtualJoystick::RegisterControllable(IJoyControllable* controllable) {
    // A destroyed receiver reads null here, so a new one registered after it is still stored.
    if (m_controllable.Get() != controllable) m_controllable.Set(controllable);
}

void VirtualJoystick::DeregisterControllble() { m_controllable.Clear(); }

void VirtualJoystick::RegisterUIVisuals(engine::GameObject* uiVisual) { m_uiVisuals.Reset(uiVisual); }

void VirtualJoystick::TouchArea_Input(TouchArea::PressType inputType) {
    IJoyControllable* controllable = m_controllable.Get();
    if (controllable == nullptr) return;
    if (inputType == TouchArea::PressType::DOWN) {
        controllable->ControlStart();
        // Has to precede UIVisualSet, which places the visual at the point stored here.
        m_tracker.Press(engine::Input::mousePosition());
        UIVisualSet();
    } else {
        m_tracker.Release();
        controllable->ControlStop();
        UIVisualHide();
    }
}

void VirtualJoystick::Update() {
    if (!m_tracker.m_mouseDown) return;
    IJoyControllable* controllable = m_controllable.Get();
    if (controllable == nullptr) return;
    // With m_followDistance 0.3 on a screen 1000 pixels wide, a finger 400 pixels right of the
    // centre reports 0.3 times the factor and drags the centre 100 pixels.
    const auto step =
        m_tracker.Track(engine::Input::mousePosition(), static_cast<float>(engine::Screen::width()), m_followDistance);
    // Empty until the finger first leaves the dead zone, so a still press sends no offsets.
    if (!step) return;
    if (step->centreDragged) UIVisualSet();
    controllable->ControlChanged(step->offset);
}

void VirtualJoystick::UIVisualSet() {
    engine::GameObject* visual = m_uiVisuals.Get();
    if (visual == nullptr) return;
    visual->SetActive(true);
    const engine::Canvas* canvas = m_canvas.Get();
    // Without a canvas the visual still shows, but keeps its previous position.
    if (canvas == nullptr) return;
    visual->transform().SetLocalPosition(
        CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, m_tracker.m_initialMousePress));
}

void VirtualJoystick::UIVisualHide() {
    if (engine::GameObject* visual = m_uiVisuals.Get()) visual->SetActive(false);
}

}  // namespace PXGameplay
