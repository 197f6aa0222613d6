/*
 * Plays the shipped scene frame by frame with the autoplay driver and checks how levels end and
 * where the characters stand. The driver reports each ended level to a listener that appends it to
 * m_results, and the tests step until enough results have arrived. Loading a level replaces the
 * player, so the tests ask GameManager for the current one instead of keeping an old pointer
 * across a load.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "framework/ui/ScreenManager.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/autoplay/AutoplayRoute.h"
#include "game/characters/Guard.h"
#include "game/characters/Player.h"
#include "game/core/GameManager.h"
#include "game/screens/GameScreens.h"
#include "support/HeadlessFixture.h"

using testing_support::HeadlessTest;

namespace {

// The shipped Main scene played by the autoplay driver, installed the way `--autoplay` does it.
class AutoplayRestartTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The preferences are opened before the scene loads, so that the scene finds the fixture's
        // own data folder when it starts.
        engine::PlayerPrefs::Open(dataDir());
        LoadScene("Main");
        engine::GameObject* holder = Create("Autoplay");
        // Each new level comes with a scene load; the driver has to outlive it to play the next
        // attempt and report its result.
        engine::SceneManager::DontDestroyOnLoad(*holder);
        m_driver = holder->AddComponent<AutoplayDriver>();
        m_driver->SetResultListener([this](const AutoplayDriver::LevelResult& result) { m_results.push_back(result); });
    }
    void TearDown() override {
        // The reverse of SetUp: the preferences stay open until the base fixture has finished its
        // teardown.
        HeadlessTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    // Steps until `count` levels have ended or `seconds` of game time have passed.
    bool PlayUntilResults(std::size_t count, float seconds) {
        // Counts 60 steps to a second of game time, so 10 seconds allow 600 frames; the loop ends
        // early once enough results are in.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && m_results.size() < count; ++frame) Step();
        return m_results.size() >= count;
    }
    template <class T>
    T* Top() {
        // Gives null both when no screen is showing and when the top one is of another type, so it
        // can be polled while screens change.
        return dynamic_cast<T*>(PXUserInterface::ScreenManager::Instance()->GetCurrentScreen());
    }

    AutoplayDriver* m_driver = nullptr;
    std::vector<AutoplayDriver::LevelResult> m_results;
};

// Forces a failure in mid-run, then follows the rebuilt level from start screen to game screen and
// expects the same driver to move the new player and finish.
TEST_F(AutoplayRestartTest, APlayerRebuiltAfterATimeOutRunsAgainAndFinishesTheLevel) {
    // Out of time halfway along the first level, with the finger down and the player running.
    m_driver->SetTimeLimit(1.5f);
    ASSERT_TRUE(PlayUntilResults(1, 10.0f));
    EXPECT_EQ(m_results[0].level, 0);
    EXPECT_FALSE(m_results[0].complete);

    // Raised before the second attempt begins, which could not be finished within the 1.5 seconds
    // used to force the failure.
    m_driver->SetTimeLimit(60.0f);
    for (int frame = 0; frame < 600 && !Top<StartScreen>(); ++frame) Step();
    ASSERT_NE(Top<StartScreen>(), nullptr) << "the level is built again";
    for (int frame = 0; frame < 600 && !Top<GameScreen>(); ++frame) Step();
    ASSERT_NE(Top<GameScreen>(), nullptr) << "and started again";
    const Player* player = GameManager::Instance()->Player();
    ASSERT_NE(player, nullptr);
    // Kept by value, so the later distance is measured from where the player stood one second
    // earlier.
    const engine::Vector3 start = player->transform().position();
    StepSeconds(1.0f);
    EXPECT_GT(engine::Vector3::Distance(GameManager::Instance()->Player()->transform().position(), start), 1.0f)
        << "the new player answers the driver's finger";

    ASSERT_TRUE(PlayUntilResults(2, 60.0f));
    // Level 0 again: a failed attempt does not move the progress on.
    EXPECT_EQ(m_results[1].level, 0);
    EXPECT_TRUE(m_results[1].complete);
}

// Distance over the ground, leaving height out: (3, 9, 4) and the origin are 5 apart.
float Planar(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Vector2(a.x - b.x, a.z - b.z).magnitude();
}

// Follows one hold in three phases: the player walks to the waiting spot, stays there until the
// guard arrives, then waits the extra seconds before going on.
TEST_F(AutoplayRestartTest, ARouteHoldKeepsThePlayerStillUntilItsGuardHasReachedItsPoint) {
    constexpr int kPatrolLineLevel = 3;
    Step(2);
    // The level is overridden before the load event is handled, because the scene built by that
    // event takes its level from the progress.
    PXGameplay::GameProgressManager::Instance()->OverrideLevel(kPatrolLineLevel);
    GameManager::Instance()->HandleLoadNextSceneEvent();
    StepSeconds(0.4f);
    const AutoplayRoute* route = nullptr;
    for (const AutoplayRoute* candidate : engine::FindObjectsOfType<AutoplayRoute>())
        if (!candidate->holds().empty()) route = candidate;
    ASSERT_NE(route, nullptr) << "the pacer's part holds the player once";
    const RouteHold& hold = route->holds().front();
    ASSERT_NE(hold.m_guard.Get(), nullptr);
    // The hold names its waypoint by index into the route; both it and the guard's point are
    // needed in world space to compare with live positions.
    const engine::Vector3 waypoint = route->WorldWaypoints()[static_cast<std::size_t>(hold.m_waypoint)];
    const engine::Vector3 guardAt = route->WorldPoint(hold.m_guardAt);

    // To the waiting spot, then standing there while the guard walks to the end of its line.
    int frame = 0;
    // Fetched anew on each use, and may be null in the first frames, so the walking loop checks it
    // before reading a position.
    auto player = [] { return GameManager::Instance()->Player(); };
    for (; frame < 60 * 30 && !(player() && Planar(player()->transform().position(), waypoint) < 0.5f); ++frame) Step();
    ASSERT_LT(frame, 60 * 30) << "the player reaches the waiting spot";
    int framesHeld = 0;
    // The frame count runs on from the walk, so both phases share a budget of 3600 frames, or 60
    // seconds.
    for (; frame < 60 * 60 && Planar(hold.m_guard->transform().position(), guardAt) > 1.0f; ++frame, ++framesHeld) {
        Step();
        ASSERT_LT(Planar(player()->transform().position(), waypoint), 1.0f)
            << "still waiting after " << framesHeld << " frames";
    }
    // Without this the test could pass with the guard already in place, and the hold would never
    // have been tried.
    EXPECT_GT(framesHeld, 30) << "the guard was still on its way when the player arrived";

    // Then the hold's extra seconds, and on: the player leaves while the guard walks away.
    StepSeconds(hold.m_seconds - 0.3f);
    // Checked 0.3 seconds before the extra wait is due to end; the next check comes 1.2 seconds
    // after it, time enough to get more than 2 units away.
    EXPECT_LT(Planar(player()->transform().position(), waypoint), 1.0f) << "the extra seconds are waited out";
    StepSeconds(1.5f);
    EXPECT_GT(Planar(player()->transform().position(), waypoint), 2.0f) << "the player has gone on";
    ASSERT_TRUE(PlayUntilResults(1, 30.0f));
    EXPECT_EQ(m_results[0].level, kPatrolLineLevel);
    EXPECT_TRUE(m_results[0].complete) << "unseen past the pacer";
}

}  // namespace
