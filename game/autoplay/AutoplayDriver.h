#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

class Guard;
class Player;

// Plays the game the way a finger would: taps the start and continue controls, and holds a finger
// on the touch area, moving it so the joystick steers the player along the level's route. The
// finger lifts while the player fights or runs to the end point and presses again afterwards; a
// player that gets no closer to its waypoint (held up by the crowd at a door, say) backs off to one
// side and tries again. Where the route says so the player stands still for a while, or until a
// guard has reached a point of its patrol (its back turned on the gap ahead). It reports every level that ends, and fails a level that runs past its
// time limit.
class AutoplayDriver : public engine::Behaviour {
public:
    struct LevelResult {
        int level;
        bool complete;
        float seconds;  // game time from the level's start screen to its end
    };
    using ResultListener = std::function<void(const LevelResult&)>;

    void SetTimeLimit(std::optional<float> seconds) { m_timeLimit = seconds; }
    void SetResultListener(ResultListener listener) { m_onResult = std::move(listener); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void HandleLoadNextSceneEvent();

private:
    void Tap(const engine::GameObject& control);
    void Steer();
    // The finger down at the screen's centre (on the first call), then off it along `direction`.
    void Press(engine::Vector2 direction);
    void ReleaseFinger();
    void CollectRoute();
    // True while the player stands at a waypoint the route holds it at; starts and ends the holds.
    bool Holding();
    // Notices a player that makes no headway towards its waypoint and sends it backing off.
    void WatchProgress(float distanceToWaypoint);
    void RestartProgressWatch();
    // Drops the watch and any back-off: the player stopped listening, or a new level starts.
    void ForgetProgress();
    engine::Vector2 BackOffDirection(engine::Vector2 towardsWaypoint) const;
    // After a fight: a chase may have carried the player where a wall stands between it and its
    // next waypoint; it walks on from the nearest waypoint already passed that it can see.
    void RejoinRoute(const ::Player& player);
    // Whether a ray from `from` to `point` meets nothing but what is on `passedLayers`.
    static bool InSight(const engine::Vector3& from, const engine::Vector3& point, int passedLayers);

    std::optional<float> m_timeLimit;
    ResultListener m_onResult;
    struct Hold {
        float seconds;
        engine::Ref<Guard> guard;
        engine::Vector3 guardAt;
    };
    std::vector<engine::Vector3> m_route;
    std::vector<std::optional<Hold>> m_holds;  // one entry per route point
    std::optional<std::size_t> m_holding;      // the waypoint the player stands at
    bool m_guardArrived = false;               // the hold's guard has reached its point
    float m_holdTime = 0.0f;                   // since then
    std::size_t m_next = 0;
    bool m_fingerDown = false;
    bool m_routeCollected = false;
    bool m_wasOffTheJoystick = false;  // the player last frame fought or ran to the end point
    int m_tapCooldown = 0;
    int m_framesOnComplete = 0;
    float m_watchTime = -1.0f;  // below 0: not watching yet
    std::size_t m_watchedWaypoint = 0;
    float m_watchStartDistance = 0.0f;
    float m_backOffTime = 0.0f;
    int m_backOffSide = 1;
    float m_levelTime = 0.0f;
    int m_level = 0;  // the level in play, read at its start screen
    bool m_timedOut = false;
};
