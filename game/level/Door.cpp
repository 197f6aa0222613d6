/*
 * Keeps whether the door still needs a key apart from which animation it plays. OpenDoor clears
 * the lock and swings the door open; afterwards the open and close methods only choose animations,
 * skipping those already under way or finished. A reset event restores the initial lock state.
 */
#include "game/level/Door.h"

#include <stdexcept>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "framework/core/ui/UIAnimator.h"
#include "game/events/GameplayEvents.h"

ENGINE_ENUM_NAMES(Door::InitialState, {"LOCKED", Door::InitialState::LOCKED},
                  {"UNLOCKED", Door::InitialState::UNLOCKED});

ENGINE_REGISTER_COMPONENT(Door, "Door");

void Door::Awake() { m_uiAnimator.Reset(GetComponent<PXCore::UI::UIAnimator>()); }

void Door::Start() { m_isOpened = m_initialState == InitialState::UNLOCKED; }

void Door::OnEnable() {
    GameplayEvents::ResetEvent.Subscribe(GameplayEvents::BasicDelegate::Bind(this, &Door::HandleResetEvent));
}

void Door::OnDisable() {
    // Builds the delegate again from the same object and method, so the two must match the pair
    // given in OnEnable.
    GameplayEvents::ResetEvent.Unsubscribe(GameplayEvents::BasicDelegate::Bind(this, &Door::HandleResetEvent));
}

void Door::OpenDoor() {
    if (m_isOpened) return;
    m_isOpened = true;
    PlayOpenDoorAnimation();
}

void Door::PlayOpenDoorAnimation() {
    // A locked door ignores the request, so callers need not check first.
    if (!m_isOpened) return;
    const std::string current = Animator().GetCurrentAnim();
    // Playing it again would restart the swing of a door that is already open or opening.
    if (current == ANIM_DOOROPEN || current == ANIM_IDLEDOOROPEN) return;
    Play(ANIM_DOOROPEN);
}

void Door::PlayCloseDoorAnimation() {
    const std::string current = Animator().GetCurrentAnim();
    if (current == ANIM_IDLEDOORCLOSE || current == ANIM_DOORCLOSE) return;
    Play(ANIM_DOORCLOSE);
}

// Resets the lock alone; no animation is started here.
void Door::HandleResetEvent() { m_isOpened = m_initialState == InitialState::UNLOCKED; }

PXCore::UI::UIAnimator& Door::Animator() const {
    if (PXCore::UI::UIAnimator* animator = m_uiAnimator.Get()) return *animator;
    throw std::logic_error("door '" + name() + "' has no UIAnimator");
}

void Door::Play(const char* animationName) { Animator().PlayAnimation(animationName, {}, 0.0f, false, 0.0f, 0); }

void Door::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_initialState", m_initialState);
}
