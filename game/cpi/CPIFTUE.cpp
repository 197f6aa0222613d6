/*
 * Plays the hint's in and out animations in answer to touch and switches the object off at
 * completion. Awake plays the hint in at once, before any touch, and subscribes to both events;
 * OnDestroy drops both.
 */
#include "game/cpi/CPIFTUE.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/cpi/CPICompletedEvent.h"

ENGINE_REGISTER_COMPONENT(CPIFTUE, "CPIFTUE");

namespace {
using InputHandler = PXGameplay::TouchArea::InputEvent;
}  // namespace

void CPIFTUE::Awake() {
    auto* animator = GetComponent<PXCore::UI::UIAnimator>();
    // Tested before the subscriptions, so a throw here leaves no handler bound to the object.
    if (animator == nullptr) {
        throw std::logic_error("CPIFTUE on \"" + gameObject().name() + "\" needs a UIAnimator on its object");
    }
    m_uiAnimator.Reset(animator);
    PlayHint(ANIM_CPI_FTUE_IN);
    CPICompletedEvent::CPILevelComplete.Subscribe(
        CPICompletedEvent::BasicDelegate::Bind(this, &CPIFTUE::HandleLevelComplete));
    PXGameplay::TouchArea::Input.Subscribe(InputHandler::Bind(this, &CPIFTUE::Event_Input));
}

void CPIFTUE::OnDestroy() {
    CPICompletedEvent::CPILevelComplete.Unsubscribe(
        CPICompletedEvent::BasicDelegate::Bind(this, &CPIFTUE::HandleLevelComplete));
    PXGameplay::TouchArea::Input.Unsubscribe(InputHandler::Bind(this, &CPIFTUE::Event_Input));
}

void CPIFTUE::Event_Input(PXGameplay::TouchArea::PressType press) {
    // Only a lift brings the hint back; any other press type sends it out.
    PlayHint(press == PXGameplay::TouchArea::PressType::UP ? ANIM_CPI_FTUE_IN : ANIM_CPI_FTUE_OUT);
}

void CPIFTUE::PlayHint(const char* animation) {
    if (PXCore::UI::UIAnimator* animator = m_uiAnimator.Get())
        animator->PlayAnimation(animation, {}, 0.0f, false, 0.0f, 0);
}

// Deactivates the whole object, not just this component, so everything below it disappears too.
void CPIFTUE::HandleLevelComplete() { gameObject().SetActive(false); }
