#pragma once

#include "engine/scene/Ref.h"
#include "framework/core/singleton/SingletonComponent.h"
#include "framework/gameplay/input/ControllableSlot.h"
#include "framework/gameplay/input/IJoyControllable.h"
#include "framework/gameplay/input/OffsetTracker.h"
#include "framework/gameplay/input/TouchArea.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace PXGameplay {

// A floating joystick: a press on a touch area sets its centre, the finger's offset from it (in
// screen widths, held to m_followDistance with the centre trailing the finger) goes to the
// controllable each frame, and the release stops it.
class VirtualJoystick : public PXCore::SingletonComponent<VirtualJoystick> {
public:
    void RegisterControllable(IJoyControllable* controllable);
    void DeregisterControllble();
    void RegisterUIVisuals(engine::GameObject* uiVisual);
    IJoyControllable* controllable() const { return m_controllable.Get(); }

    void Init() override;
    void TouchArea_Input(TouchArea::PressType inputType);
    void UIVisualSet();
    void UIVisualHide();

    void SetDeadZone(float screenWidths) { m_tracker.m_deadZone = screenWidths; }
    void SetFactor(float factor) { m_tracker.m_factor = factor; }

    bool mouseDown() const { return m_tracker.m_mouseDown; }
    bool moving() const { return m_tracker.m_moving; }
    // The joystick centre in screen pixels.
    const engine::Vector3& initialMousePress() const { return m_tracker.m_initialMousePress; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

    float m_followDistance = 0.3f;
    engine::Ref<engine::Canvas> m_canvas;

private:
    OffsetTracker m_tracker;
    ControllableSlot<IJoyControllable> m_controllable;
    engine::Ref<engine::GameObject> m_uiVisuals;
};

}  // namespace PXGameplay
