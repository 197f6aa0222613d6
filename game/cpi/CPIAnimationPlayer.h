#pragma once

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "framework/gameplay/input/TouchArea.h"

namespace engine {
class Animator;
class TimelinePlayer;
}  // namespace engine

// Touch-driven playback of a showcase: everything animated below m_gameObjects stands still until
// a finger is down and slows to a halt when it lifts, each change ramped over m_playStopTime
// seconds of real time. The first press starts the timelines; later lifts and presses ramp the
// game clock (so the timelines) down and up. The completion notification ends the touch control.
class CPIAnimationPlayer : public engine::Behaviour {
public:
    using PressType = PXGameplay::TouchArea::PressType;

    void Play(float time = 0.0f);
    void Stop(float time = 0.0f);
    engine::Routine SpeedOnTime(engine::Ref<engine::Animator> animator, float init, float end, float time);
    engine::Routine TimeScaleOnTime(float init, float end, float time);
    void Event_Input(PressType press);

    // Content set-up before the player is created (tests, tools).
    void SetGameObjects(std::vector<engine::Ref<engine::GameObject>> roots) { m_gameObjects = std::move(roots); }
    void SetPlayStopTime(float seconds) { m_playStopTime = seconds; }

    bool touchEnabled() const { return m_enabled; }
    bool playing() const { return m_playing; }
    std::size_t animatorCount() const { return m_animators.size(); }
    std::size_t timelineCount() const { return m_directors.size(); }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void HandleLevelComplete();

    std::vector<engine::Ref<engine::GameObject>> m_gameObjects;
    float m_playStopTime = 0.5f;
    std::vector<engine::Ref<engine::Animator>> m_animators;
    std::vector<engine::Ref<engine::TimelinePlayer>> m_directors;
    bool m_enabled = true;
    bool m_playing = false;
};
