/*
 * Plays and halts a set of animators and timelines by touch. Awake gathers them from the wired
 * roots, stops the animators and subscribes to touch input and the completion event. Event_Input
 * then calls Play on a press and Stop otherwise, and these start coroutines that ramp animator
 * speeds and the game clock. m_playing records that the timelines have been started; it is never
 * cleared, so it separates the first press from later ones.
 */
#include "game/cpi/CPIAnimationPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/cpi/CPICompletedEvent.h"

ENGINE_REGISTER_COMPONENT(CPIAnimationPlayer, "CPIAnimationPlayer");

namespace {
using InputHandler = PXGameplay::TouchArea::InputEvent;
}  // namespace

void CPIAnimationPlayer::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_gameObjects", m_gameObjects);
    f("m_playStopTime", m_playStopTime);
}

void CPIAnimationPlayer::Awake() {
    PXGameplay::TouchArea::Input.Subscribe(InputHandler::Bind(this, &CPIAnimationPlayer::Event_Input));
    for (const auto& root : m_gameObjects) {
        if (!root) continue;
        for (engine::Animator* animator : root->GetComponentsInChildren<engine::Animator>()) {
            // Collected once: an animator or timeline that is inactive or disabled now stays out
            // of touch control even if it is enabled later.
            if (animator->isActiveAndEnabled()) m_animators.emplace_back(animator);
        }
        for (engine::TimelinePlayer* director : root->GetComponentsInChildren<engine::TimelinePlayer>()) {
            if (director->isActiveAndEnabled()) m_directors.emplace_back(director);
        }
    }
    CPICompletedEvent::CPILevelComplete.Subscribe(
        CPICompletedEvent::BasicDelegate::Bind(this, &CPIAnimationPlayer::HandleLevelComplete));
    // With a time of 0 the ramp loop is skipped and each speed goes straight to 0. m_playing is
    // still false, so no clock ramp starts.
    Stop(0.0f);
    // The time scale is global and outlives a scene, so one left at 0 by an earlier halt has to be
    // restored here.
    engine::Time::SetTimeScale(1.0f);
}

void CPIAnimationPlayer::OnDestroy() {
    PXGameplay::TouchArea::Input.Unsubscribe(InputHandler::Bind(this, &CPIAnimationPlayer::Event_Input));
    CPICompletedEvent::CPILevelComplete.Unsubscribe(
        CPICompletedEvent::BasicDelegate::Bind(this, &CPIAnimationPlayer::HandleLevelComplete));
}

// Only new touches are shut out; ramps already running go on to their end value.
void CPIAnimationPlayer::HandleLevelComplete() { m_enabled = false; }

void CPIAnimationPlayer::Event_Input(PressType press) {
    if (!m_enabled) return;
    if (press == PressType::DOWN) {
        Play(m_playStopTime);
    } else {
        Stop(m_playStopTime);
    }
}

void CPIAnimationPlayer::Play(float time) {
    for (const auto& animator : m_animators) StartRoutine(SpeedOnTime(animator, 0.0f, 1.0f, time));
    // The first press starts the timelines with the clock already at full rate. On later presses
    // they have been started, so only the clock is brought back up.
    if (!m_playing) {
        for (const auto& director : m_directors) {
            if (director) director->Play();
        }
    } else if (!m_directors.empty()) {
        StartRoutine(TimeScaleOnTime(0.0f, 1.0f, time));
    }
    m_playing = true;
}

void CPIAnimationPlayer::Stop(float time) {
    for (const auto& animator : m_animators) StartRoutine(SpeedOnTime(animator, 1.0f, 0.0f, time));
    // Without timelines the game clock is left alone and only the animators slow down.
    if (m_playing && !m_directors.empty()) StartRoutine(TimeScaleOnTime(1.0f, 0.0f, time));
}

engine::Routine CPIAnimationPlayer::SpeedOnTime(engine::Ref<engine::Animator> animator, float init, float end,
                                                float time) {
    // Real time, so that the ramp also runs while the game clock stands still.
    for (float timer = 0.0f; timer < time; timer += engine::Time::unscaledDeltaTime()) {
        // Checked anew each frame, since the animator can be destroyed while the routine waits.
        if (!animator) co_return;
        // Slowing from 1 to 0 over 0.5 s, a timer of 0.125 gives 1 - 0.25 = 0.75.
        animator->SetSpeed(init + (end - init) * timer / time);
        co_await engine::NextFrame{};
    }
    // The last pass of the loop falls short of the end value, so it is set exactly here.
    if (animator) animator->SetSpeed(end);
}

engine::Routine CPIAnimationPlayer::TimeScaleOnTime(float init, float end, float time) {
    // This ramp drives the clock itself: a scaled timer would stand still at time scale 0 and
    // never climb back.
    for (float timer = 0.0f; timer < time; timer += engine::Time::unscaledDeltaTime()) {
        engine::Time::SetTimeScale(init + (end - init) * timer / time);
        co_await engine::NextFrame{};
    }
    engine::Time::SetTimeScale(end);
}
