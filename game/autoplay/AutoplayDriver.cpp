#include "game/autoplay/AutoplayDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "framework/core/ui/PopUpBase.h"
#include "framework/ui/ScreenManager.h"
#include "game/autoplay/AutoplayRoute.h"
#include "game/characters/Guard.h"
#include "game/characters/Player.h"
#include "game/core/GameManager.h"
#include "game/events/GameplayEvents.h"
#include "game/screens/GameScreens.h"

ENGINE_REGISTER_COMPONENT(AutoplayDriver, "AutoplayDriver");

namespace {

constexpr int kFinger = 0;
constexpr float kReachedDistance = 0.5f;
// How far the finger sits from where it went down, as a share of the screen width: beyond the
// joystick's dead zone and follow distance, so the player runs at full speed.
constexpr float kSteerReach = 0.25f;
constexpr int kFramesBetweenTaps = 20;
constexpr int kFramesToShowResult = 45;
// A player that has not come this much closer to its waypoint within the window is stuck (in a
// crowd at a door, say) and backs off for a moment before it tries again.
constexpr float kProgressWindow = 1.0f;
constexpr float kMinProgress = 0.3f;
constexpr float kBackOffSeconds = 0.6f;
// The back-off leaves at this angle off straight back, to one side and then the other, so the
// crowd in front is walked round rather than pushed into again.
constexpr float kBackOffDegrees = 135.0f;
// Whether a waypoint can be walked to straight is judged along a ray at this height over the floor.
constexpr float kSightHeight = 1.0f;
// A hold on a guard ends once the guard is this close to its point.
constexpr float kGuardAtDistance = 1.0f;

// The layers of the player's solid body and limbs: the characters, all made from one template, which a
// line of sight passes by.
int CharacterLayers(const ::Player& player) {
    int layers = 0;
    for (const engine::Collider* part : player.GetComponentsInChildren<engine::Collider>(true))
        if (!part->isTrigger()) layers |= engine::LayerMask::Of(part->gameObject().layer());
    return layers;
}

engine::Vector2 ScreenCentre() {
    return {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.5f};
}

}  // namespace

void AutoplayDriver::OnEnable() {
    GameplayEvents::LoadNextSceneEvent.Subscribe(
        GameplayEvents::BasicDelegate::Bind(this, &AutoplayDriver::HandleLoadNextSceneEvent));
}

void AutoplayDriver::OnDisable() {
    GameplayEvents::LoadNextSceneEvent.Unsubscribe(
        GameplayEvents::BasicDelegate::Bind(this, &AutoplayDriver::HandleLoadNextSceneEvent));
}

void AutoplayDriver::Update() {
    auto* screens = PXUserInterface::ScreenManager::Instance();
    PXUserInterface::Screen* top = screens ? screens->GetCurrentScreen() : nullptr;
    if (m_tapCooldown > 0) --m_tapCooldown;
    if (!m_timedOut) m_levelTime += engine::Time::deltaTime();

    // A pop-up over the screens (a notice that progress cannot be saved) is read and dismissed,
    // as a player would, before anything under it can be tapped.
    if (PXCore::UI::PopUpBase::IsTherePopupActive()) {
        ReleaseFinger();
        if (auto* popup = engine::FindObjectOfType<PXCore::UI::PopUpBase>()) Tap(popup->gameObject());
        return;
    }
    if (auto* start = dynamic_cast<StartScreen*>(top)) {
        // Every level, rebuilt ones too, begins at its start screen.
        m_level = GameManager::Instance()->CurrentLevel();
        if (start->fadeFinished()) Tap(start->gameObject());
        return;
    }
    if (auto* complete = dynamic_cast<LevelCompleteScreen*>(top)) {
        // Leave the result on screen for a moment, as a player would look at it.
        ReleaseFinger();
        if (++m_framesOnComplete > kFramesToShowResult) Tap(complete->gameObject());
        return;
    }
    m_framesOnComplete = 0;
    if (!dynamic_cast<GameScreen*>(top)) {
        ReleaseFinger();
        return;
    }
    if (m_timeLimit && m_levelTime > *m_timeLimit && !m_timedOut) {
        // Out of time: the level fails the way a caught player's does.
        m_timedOut = true;
        ReleaseFinger();
        if (m_onResult) m_onResult({m_level, false, m_levelTime});
        PXGameplay::GameProgressManager::Instance()->FailStage(-1);
        GameplayEvents::SendLoadNextSceneEvent();
        return;
    }
    Steer();
}

void AutoplayDriver::Tap(const engine::GameObject& screen) {
    if (m_tapCooldown > 0) return;
    const auto buttons = screen.GetComponentsInChildren<engine::Button>();
    if (buttons.empty()) return;
    const auto* rect = buttons.front()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    engine::Input::PointerDown(kFinger, centre);
    engine::Input::PointerUp(kFinger, centre);
    m_tapCooldown = kFramesBetweenTaps;
}

void AutoplayDriver::CollectRoute() {
    auto routes = engine::FindObjectsOfType<AutoplayRoute>();
    // Stages are chained along their own forward line; the route follows the chaining order.
    std::sort(routes.begin(), routes.end(), [](const AutoplayRoute* a, const AutoplayRoute* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    m_route.clear();
    m_holds.clear();
    for (const AutoplayRoute* route : routes) {
        const std::size_t first = m_route.size();
        const auto points = route->WorldWaypoints();
        m_route.insert(m_route.end(), points.begin(), points.end());
        m_holds.resize(m_route.size());
        for (const RouteHold& hold : route->holds()) {
            if (hold.m_waypoint < 0 || static_cast<std::size_t>(hold.m_waypoint) >= points.size()) continue;
            m_holds[first + static_cast<std::size_t>(hold.m_waypoint)] =
                Hold{hold.m_seconds, hold.m_guard, route->WorldPoint(hold.m_guardAt)};
        }
    }
    m_next = 0;
    m_holding.reset();
    m_routeCollected = true;
}

void AutoplayDriver::Steer() {
    ::Player* player = GameManager::Instance()->Player();
    if (!player) return;
    if (!m_routeCollected) CollectRoute();
    if (!player->IsState(::Player::States::MOVEMENT)) {
        // Fighting, or on the run to the end point: the player does not listen to the joystick
        // then, and after a fight it moves again only for a new press. The finger waits off the
        // screen and presses again once the player is free.
        ReleaseFinger();
        ForgetProgress();
        m_wasOffTheJoystick = true;
        return;
    }
    const engine::Vector3 position = player->transform().position();
    if (m_wasOffTheJoystick) {
        m_wasOffTheJoystick = false;
        RejoinRoute(*player);
    }
    if (Holding()) {
        // The crowd presses on a player that stands still: it steps back to its waypoint.
        const engine::Vector3 d = m_route[*m_holding] - position;
        if (engine::Vector2(d.x, d.z).magnitude() > kReachedDistance) Press(engine::Vector2(d.x, d.z).normalized());
        else ReleaseFinger();
        return;
    }
    while (m_next < m_route.size()) {
        const engine::Vector3 d = m_route[m_next] - position;
        if (engine::Vector2(d.x, d.z).magnitude() > kReachedDistance) break;
        if (m_holds[m_next]) {
            // Stand here until the hold is over; it is walked on from the next waypoint.
            m_holding = m_next;
            m_holdTime = 0.0f;
            m_guardArrived = false;
            ++m_next;
            ReleaseFinger();
            ForgetProgress();
            return;
        }
        ++m_next;
    }
    if (m_next >= m_route.size()) {
        if (m_route.size() < 2) {
            ReleaseFinger();
            return;
        }
        // The route is walked and the level goes on: the finish line was crossed in a fight, which
        // does not count. Walk the last stretch again, back over the line and forward once more.
        m_next = m_route.size() - 2;
    }
    const engine::Vector3 d = m_route[m_next] - position;
    const engine::Vector2 towardsWaypoint = engine::Vector2(d.x, d.z).normalized();
    const engine::Vector2 direction = m_backOffTime > 0.0f ? BackOffDirection(towardsWaypoint) : towardsWaypoint;
    WatchProgress(engine::Vector2(d.x, d.z).magnitude());
    Press(direction);
}

bool AutoplayDriver::InSight(const engine::Vector3& from, const engine::Vector3& point, int passedLayers) {
    const engine::Vector3 eye = from + engine::Vector3{0, kSightHeight, 0};
    const engine::Vector3 to = point + engine::Vector3{0, kSightHeight, 0};
    const float distance = engine::Vector3::Distance(eye, to);
    if (distance <= 0.0f) return true;
    return !engine::Physics::Raycast(eye, (to - eye) / distance, distance,
                                     engine::LayerMask::DefaultRaycastLayers & ~passedLayers,
                                     engine::QueryTriggerInteraction::Ignore);
}

void AutoplayDriver::RejoinRoute(const ::Player& player) {
    const engine::Vector3 position = player.transform().position();
    const int characters = CharacterLayers(player);
    if (m_holding || m_next >= m_route.size() || InSight(position, m_route[m_next], characters)) return;
    // The walked waypoint nearest to the player that it can see; it walks on from there.
    std::optional<std::size_t> nearest;
    const auto planar = [&position](const engine::Vector3& point) {
        return engine::Vector2(point.x - position.x, point.z - position.z).magnitude();
    };
    for (std::size_t i = 0; i < m_next; ++i) {
        if (nearest && planar(m_route[i]) >= planar(m_route[*nearest])) continue;
        if (InSight(position, m_route[i], characters)) nearest = i;
    }
    if (nearest) m_next = *nearest;
}

void AutoplayDriver::Press(engine::Vector2 direction) {
    const engine::Vector2 centre = ScreenCentre();
    if (!m_fingerDown) {
        engine::Input::PointerDown(kFinger, centre);
        m_fingerDown = true;
        return;
    }
    engine::Input::PointerMove(kFinger,
                               centre + direction * (kSteerReach * static_cast<float>(engine::Screen::width())));
}

bool AutoplayDriver::Holding() {
    if (!m_holding) return false;
    const Hold& hold = *m_holds[*m_holding];
    const Guard* guard = hold.guard.Get();
    // A guard that is gone or fighting watches no gap any more.
    if (!m_guardArrived && guard && !guard->IsDead() && !guard->IsState(Guard::States::ATTACK)) {
        const engine::Vector3 d = guard->transform().position() - hold.guardAt;
        if (engine::Vector2(d.x, d.z).magnitude() > kGuardAtDistance) return true;
    }
    m_guardArrived = true;
    m_holdTime += engine::Time::deltaTime();
    if (m_holdTime < hold.seconds) return true;
    m_holds[*m_holding].reset();  // once per level: walking the last stretch again does not wait
    m_holding.reset();
    return false;
}

void AutoplayDriver::WatchProgress(float distanceToWaypoint) {
    const float dt = engine::Time::deltaTime();
    if (m_backOffTime > 0.0f) {
        m_backOffTime -= dt;
        if (m_backOffTime <= 0.0f) RestartProgressWatch();
        return;
    }
    if (m_watchTime < 0.0f || m_watchedWaypoint != m_next) {
        m_watchTime = 0.0f;
        m_watchedWaypoint = m_next;
        m_watchStartDistance = distanceToWaypoint;
        return;
    }
    m_watchTime += dt;
    if (m_watchTime < kProgressWindow) return;
    if (m_watchStartDistance - distanceToWaypoint < kMinProgress) {
        m_backOffTime = kBackOffSeconds;
        m_backOffSide = -m_backOffSide;
    }
    RestartProgressWatch();
}

void AutoplayDriver::RestartProgressWatch() { m_watchTime = -1.0f; }

void AutoplayDriver::ForgetProgress() {
    RestartProgressWatch();
    m_backOffTime = 0.0f;
}

engine::Vector2 AutoplayDriver::BackOffDirection(engine::Vector2 towardsWaypoint) const {
    const float angle = kBackOffDegrees * engine::Mathf::Deg2Rad * static_cast<float>(m_backOffSide);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {towardsWaypoint.x * c - towardsWaypoint.y * s, towardsWaypoint.x * s + towardsWaypoint.y * c};
}

void AutoplayDriver::ReleaseFinger() {
    if (!m_fingerDown) return;
    engine::Input::PointerUp(kFinger);
    m_fingerDown = false;
}

void AutoplayDriver::HandleLoadNextSceneEvent() {
    auto* screens = PXUserInterface::ScreenManager::Instance();
    const bool complete = screens && dynamic_cast<LevelCompleteScreen*>(screens->GetCurrentScreen());
    if (!m_timedOut && m_onResult) m_onResult({m_level, complete, m_levelTime});
    ReleaseFinger();
    m_routeCollected = false;
    ForgetProgress();
    m_timedOut = false;
    m_levelTime = 0.0f;
}
