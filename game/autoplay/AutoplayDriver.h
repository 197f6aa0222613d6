#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"

// Plays the game the way a finger would: taps the start and continue controls, and holds a finger
// on the touch area, moving it so the joystick steers the player along the level's route. It
// reports every level that ends, and fails a level that runs past its time limit.
class AutoplayDriver : public engine::Behaviour {
public:
    struct LevelResult {
        int level;
        bool complete;
        float seconds;  // game time from the level's start screen to its end
    };
    using ResultListener = std::function<void(const LevelResult&)>;

    void SetTimeLimit(std::optional<float> seconds) { m_timeLimit = seconds; }
    // With a seed, every level starts the global generator at seed + level number.
    void SetSeed(std::optional<int> seed) { m_seed = seed; }
    void SetResultListener(ResultListener listener) { m_onResult = std::move(listener); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void HandleLoadNextSceneEvent();

private:
    void Tap(const engine::GameObject& control);
    void Steer();
    void ReleaseFinger();
    void CollectRoute();

    std::optional<float> m_timeLimit;
    std::optional<int> m_seed;
    bool m_levelSeeded = false;
    ResultListener m_onResult;
    std::vector<engine::Vector3> m_route;
    std::size_t m_next = 0;
    bool m_fingerDown = false;
    bool m_routeCollected = false;
    int m_tapCooldown = 0;
    int m_framesOnComplete = 0;
    int m_stalledFrames = 0;
    engine::Vector3 m_lastPosition{0, 0, 0};
    float m_levelTime = 0.0f;
    bool m_timedOut = false;
};
