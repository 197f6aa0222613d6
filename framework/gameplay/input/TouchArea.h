#pragma once

#include "engine/scene/ComponentBase.h"
#include "engine/ui/PointerHandlers.h"
#include "framework/core/events/Event.h"

namespace PXGameplay {

// An invisible element over the play area: presses on it become the shared DOWN / UP notification.
// A touch area with m_workInScreenTransition set may, once, deliver the release of a press that
// another touch area received (the one a screen change replaced).
class TouchArea : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    enum class PressType { DOWN = 0, UP = 1 };
    using InputEvent = PXCore::Handler<PressType>;

    static PXCore::Event<InputEvent> Input;

    static void SendInputEvent(PressType press) { Input.Send(press); }
    // A press is in progress on some touch area.
    static bool pressed() { return s_pressed; }

    bool workInScreenTransition() const { return m_workInScreenTransition; }
    void SetWorkInScreenTransition(bool work) { m_workInScreenTransition = work; }

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    static inline bool s_pressed = false;
    bool m_workInScreenTransition = false;
};

}  // namespace PXGameplay
