/*
 * Drives GhostPlayer with physics steps and records what it asks of its controller. A run is a
 * frame rate and a list of frames; the player's clock times the rate gives a position between two
 * frames, and the interpolated pose goes to the controller together with due events. When the last
 * frame is reached the player drops the run and calls Finish. Most tests use the fixture's player
 * and ScriptedController, which must be registered before playback can do anything. The expected
 * numbers rest on a physics step of 0.02 s.
 */
#include "game/ghosts/GhostPlayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/events/GameplayEvents.h"
#include "game/ghosts/GhostFileFormat.h"
#include "game/ghosts/GhostTestSupport.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Records what playback asks of the character, step by step.
class ScriptedController : public IGhostPlayerInterface {
public:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    void TriggerEvent(int recordedEvent) override { events.push_back(recordedEvent); }
    bool IsMoving() override { return moving; }
    void Finish() override { ++finishes; }
    void SetRecordData(const Vector3& position, const Quaternion& rotation) override {
        poses.push_back({position, rotation});
    }

    // Set to false to make the player hold its clock.
    bool moving = true;
    std::vector<int> events;
    std::vector<Pose> poses;
    int finishes = 0;
};

// A component controller, to check that a destroyed one is left alone.
class ComponentController : public engine::Behaviour, public ScriptedController {};

// Sets m_lerpTime the way content files do, through the reflected field.
class LerpTimeSetter : public engine::Fields {
public:
    explicit LerpTimeSetter(float value) : m_value(value) {}

protected:
    // Runs for the fields the component reflects and changes only the one that matches by name.
    // The cast is right only while that field is a float.
    void Visit(const engine::FieldRef& field) override {
        if (std::string_view(field.name) == "m_lerpTime") *static_cast<float*>(field.value) = m_value;
    }

private:
    float m_value;
};

// Leaves the recording time at its default, as the tests here take the length of a run from its
// rate and number of frames.
std::shared_ptr<const GhostManager::GhostData> MakeRun(float frameRate, std::vector<GhostFrame> frames) {
    auto run = std::make_shared<GhostManager::GhostData>();
    run->m_fileName = "Track_l0_g0";
    run->m_frameRate = frameRate;
    run->m_frames = std::move(frames);
    return run;
}

GhostFrame At(Vector3 position, int mask = 0, Quaternion rotation = Quaternion::identity()) {
    return GhostFrame{position, rotation, mask};
}

class GhostPlayback : public ghost_testing::GhostTest {
protected:
    void SetUp() override {
        GhostTest::SetUp();
        engine::GameObject* ghost = Create("Ghost");
        player = ghost->AddComponent<GhostPlayer>();
        // The player keeps a pointer to this controller, which belongs to the fixture, so a test
        // can swap in another by registering again.
        player->RegisterAiController(&controller);
        Step();  // Start
    }

    // Has to be called before the steps it should affect. Zero turns the blend from the start
    // position off, so the poses sent are the recorded ones.
    void SetLerpTime(float seconds) {
        LerpTimeSetter setter(seconds);
        player->Reflect(setter);
    }

    GhostPlayer* player = nullptr;
    ScriptedController controller;
};

TEST_F(GhostPlayback, InterpolatesFramePairsFiresFrameTwoOneStepAheadAndFinishesOnce) {
    SetLerpTime(0.0f);
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    // At 10 frames a second one step moves f by 0.2, so f reaches 1 around step 5 and 2 around
    // step 10. Frame 1 carries event 3 only to show that it does not fire.
    player->StartPlayback(MakeRun(10.0f, {At({0, 0, 0}), At({1, 0, 0}, 1 << 3, turned), At({3, 0, 0}, 36)}));

    bool finished = false;
    bool frameTwoFired = false;
    for (int step = 1; step <= 20; ++step) {
        SCOPED_TRACE(step);
        controller.poses.clear();
        controller.events.clear();
        StepPhysics(1);
        // Rounding in the summed clock can put f just below or above a whole number, so the
        // branches follow the player's own time and not the step count.
        const float f = player->time() * 10.0f;
        if (finished) {
            EXPECT_TRUE(controller.poses.empty());
            EXPECT_EQ(controller.finishes, 1);
            continue;
        }
        // Frame 2 is the last, so f = 2 leaves no pair to interpolate. That step sends no pose,
        // calls Finish and lets go of the run.
        if (f >= 2.0f) {
            EXPECT_EQ(controller.finishes, 1);
            EXPECT_TRUE(controller.poses.empty());
            EXPECT_EQ(player->ghostData(), nullptr);
            finished = true;
            continue;
        }
        ASSERT_EQ(controller.poses.size(), 1u);
        // The first pair covers 1 unit and the second 2: f = 0.4 gives x = 0.4, and f = 1.5 gives
        // 1 + 2 * 0.5 = 2.
        const Vector3 expected = f < 1.0f ? Vector3(f, 0, 0) : Vector3(1.0f + 2.0f * (f - 1.0f), 0, 0);
        EXPECT_NEAR(controller.poses[0].position.x, expected.x, 1e-4f);
        const Quaternion expectedRotation = f < 1.0f ? Quaternion::Lerp(Quaternion::identity(), turned, f)
                                                     : Quaternion::Lerp(turned, Quaternion::identity(), f - 1.0f);
        EXPECT_LT(Quaternion::Angle(controller.poses[0].rotation, expectedRotation), 0.01f);
        // A frame's events fire on entering the interval that leads up to it, so those of frame 2
        // are sent once f reaches 1. Its mask 36 is 4 + 32, that is bits 2 and 5.
        if (f >= 1.0f && !frameTwoFired) {
            EXPECT_EQ(controller.events, (std::vector<int>{2, 5})) << "frame 2's events on the first step into it";
            frameTwoFired = true;
        } else {
            EXPECT_TRUE(controller.events.empty()) << "frames 0 and 1 never fire; frame 2 fires once";
        }
    }
    EXPECT_TRUE(frameTwoFired);
    EXPECT_TRUE(finished);
}

TEST_F(GhostPlayback, BlendsInFromTheStartPositionOverTheLerpTime) {
    SetLerpTime(3.0f);
    player->transform().SetPosition({0, 0, 4});
    GameplayEvents::SendRestartGameEvent();  // takes the new start position
    ASSERT_EQ(player->initialPos(), Vector3(0, 0, 4));
    // Ten seconds standing at (10, 0, 0).
    player->StartPlayback(MakeRun(0.1f, {At({10, 0, 0}), At({10, 0, 0})}));

    StepPhysics(75);  // 1.5 s
    ASSERT_FALSE(controller.poses.empty());
    EXPECT_NEAR(player->time(), 1.5f, 1e-4f);
    // Halfway through the 3 s blend the share is 0.5, which puts the ghost at x = 10 * 0.5 = 5 and
    // z = 4 * 0.5 = 2.
    const float share = player->time() / 3.0f;
    const Vector3 sent = controller.poses.back().position;
    // The tight checks use the player's actual clock; the looser ones further down tie the result
    // to the round numbers.
    EXPECT_NEAR(sent.x, 10.0f * share, 1e-5f);
    EXPECT_NEAR(sent.z, 4.0f * (1.0f - share), 1e-5f);
    EXPECT_NEAR(sent.x, 5.0f, 1e-3f);
    EXPECT_NEAR(sent.z, 2.0f, 1e-3f);

    // 75 + 80 steps make 3.1 s, just past the lerp time.
    StepPhysics(80);  // past the lerp time: the recorded position itself
    EXPECT_EQ(controller.poses.back().position, Vector3(10, 0, 0));
}

TEST_F(GhostPlayback, MasksFireEverySetBitLowestFirst) {
    struct Case {
        int mask;
        std::vector<int> events;
    };
    // INT_MIN has only bit 31 set, and -1 has all 32. Both are negative, so a loop that stops once
    // the mask is no longer positive would miss their events.
    for (const Case& c : {Case{0, {}}, Case{36, {2, 5}}, Case{INT_MIN, {31}}, Case{INT_MIN | 1, {0, 31}},
                          Case{-1, [] {
                                   std::vector<int> all;
                                   for (int e = 0; e < 32; ++e) all.push_back(e);
                                   return all;
                               }()}}) {
        SCOPED_TRACE(c.mask);
        controller.events.clear();
        // Called directly; decoding a mask needs a controller but no run.
        player->TriggerEvents(c.mask);
        EXPECT_EQ(controller.events, c.events);
    }
}

TEST_F(GhostPlayback, NotMovingPausesTheClockAndSendsNothing) {
    player->StartPlayback(MakeRun(10.0f, {At({0, 0, 0}), At({1, 0, 0}), At({2, 0, 0}, 36), At({3, 0, 0})}));
    // Three steps bring f to about 0.6, still in the first pair, so no event has fired and the
    // list needs no clearing.
    StepPhysics(3);
    const float before = player->time();
    const int lastFrame = player->lastFrame();
    controller.poses.clear();

    controller.moving = false;
    StepPhysics(10);
    // Exact, because a paused clock may not advance even by a rounding error.
    EXPECT_EQ(player->time(), before);
    EXPECT_EQ(player->lastFrame(), lastFrame);
    EXPECT_TRUE(controller.poses.empty());
    EXPECT_TRUE(controller.events.empty());
    EXPECT_EQ(controller.finishes, 0);

    controller.moving = true;
    StepPhysics(1);
    // Playback goes on from where it stopped; the ten paused steps are not caught up.
    EXPECT_FLOAT_EQ(player->time(), before + engine::Time::fixedDeltaTime());
    EXPECT_EQ(controller.poses.size(), 1u);
}

TEST_F(GhostPlayback, SpeedStaysAtOne) {
    player->SetSpeedModifier(2.5f);
    player->CalculateRubberBanding();
    EXPECT_EQ(player->topSpeedModifier(), 1.0f);
    EXPECT_EQ(player->rubberBandSpeedControl(), 1.0f);
    player->StartPlayback(MakeRun(1.0f, {At({0, 0, 0}), At({1, 0, 0}), At({2, 0, 0})}));
    // Summed in the same way as the player's clock, so exact equality holds. A single 10 * 0.02f
    // could differ in the last bit.
    float expected = 0.0f;
    for (int i = 0; i < 10; ++i) expected += engine::Time::fixedDeltaTime();
    StepPhysics(10);
    EXPECT_EQ(player->time(), expected);
}

TEST_F(GhostPlayback, RestartRewindsTheClockButDoesNotReviveAFinishedRun) {
    player->StartPlayback(MakeRun(10.0f, {At({0, 0, 0}), At({1, 0, 0}), At({2, 0, 0}, 36), At({3, 0, 0})}));
    // Eight steps bring f to about 1.6, past the first pair, so there is progress for the restart
    // to undo.
    StepPhysics(8);
    ASSERT_GT(player->lastFrame(), 0);
    player->transform().SetPosition({7, 0, 0});
    GameplayEvents::SendRestartGameEvent();
    EXPECT_EQ(player->time(), 0.0f);
    EXPECT_EQ(player->lastFrame(), 0);
    EXPECT_EQ(player->initialPos(), Vector3(7, 0, 0));
    ASSERT_NE(player->ghostData(), nullptr);

    // The rewound run needs 0.3 s to reach its last frame, and 30 steps are 0.6 s, so it finishes
    // once in that time.
    StepPhysics(30);
    ASSERT_EQ(controller.finishes, 1);
    GameplayEvents::SendRestartGameEvent();
    controller.poses.clear();
    StepPhysics(5);
    EXPECT_EQ(controller.finishes, 1);
    EXPECT_TRUE(controller.poses.empty());
}

TEST_F(GhostPlayback, DegenerateRunsFinishOnTheirFirstStep) {
    struct Case {
        const char* what;
        std::shared_ptr<const GhostManager::GhostData> run;
    };
    // Made without MakeRun so that the frame array stays absent instead of being empty.
    auto unread = std::make_shared<GhostManager::GhostData>();
    unread->m_fileName = "Track_l0_g0";  // a read that failed before the frames
    // Fewer than two frames leave no pair to interpolate. A NaN or infinite rate gives no usable
    // frame number, so it has to be caught before it turns into an index.
    for (const Case& c :
         {Case{"one frame", MakeRun(10.0f, {At({1, 2, 3})})}, Case{"no frames", MakeRun(10.0f, {})},
          Case{"frames absent", unread}, Case{"NaN rate", MakeRun(std::nanf(""), {At({0, 0, 0}), At({1, 0, 0})})},
          Case{"infinite rate", MakeRun(INFINITY, {At({0, 0, 0}), At({1, 0, 0})})}}) {
        SCOPED_TRACE(c.what);
        // The cases share one controller, so its records are reset for each run.
        controller.finishes = 0;
        controller.poses.clear();
        player->StartPlayback(c.run);
        StepPhysics(1);
        EXPECT_EQ(controller.finishes, 1);
        EXPECT_TRUE(controller.poses.empty());
        EXPECT_EQ(player->ghostData(), nullptr);
    }
}

TEST_F(GhostPlayback, AControllerMayStartTheNextRunFromFinish) {
    struct Relay : ScriptedController {
        void Finish() override {
            ScriptedController::Finish();
            // The exchange clears next before playback starts, so when the second run finishes it
            // is not started over again.
            if (next) player->StartPlayback(std::exchange(next, nullptr));
        }
        GhostPlayer* player = nullptr;
        std::shared_ptr<const GhostManager::GhostData> next;
    } relay;
    relay.player = player;
    relay.next = MakeRun(10.0f, {At({5, 0, 0}), At({6, 0, 0}), At({7, 0, 0})});
    player->RegisterAiController(&relay);
    // A one-frame run ends on its first step, which brings Finish about at once.
    player->StartPlayback(MakeRun(10.0f, {At({0, 0, 0})}));

    StepPhysics(1);
    EXPECT_EQ(relay.finishes, 1);
    // If the player cleared its run after Finish() returned, it would throw away the one just
    // started. It has to let go of the old run first.
    EXPECT_NE(player->ghostData(), nullptr) << "the run started from Finish() is kept";
}

TEST_F(GhostPlayback, NegativeRateHoldsTheFirstFrame) {
    SetLerpTime(0.0f);
    // The clock still runs forward, so after 0.4 s f would be -4. The pose must stay at frame 0
    // instead of reaching in front of the array, and since f never gets to the last frame the run
    // does not finish.
    player->StartPlayback(MakeRun(-10.0f, {At({1, 0, 0}), At({2, 0, 0})}));
    StepPhysics(20);
    EXPECT_EQ(controller.finishes, 0);
    ASSERT_FALSE(controller.poses.empty());
    EXPECT_EQ(controller.poses.back().position, Vector3(1, 0, 0));
}

TEST_F(GhostPlayback, WithoutALiveControllerNothingHappens) {
    engine::GameObject* other = Create("Unregistered");
    // Has a run but no controller, so even its clock has to stand still.
    auto* lonely = other->AddComponent<GhostPlayer>();
    auto* character = Create("Character")->AddComponent<ComponentController>();
    auto* watched = Create("Watched")->AddComponent<GhostPlayer>();
    watched->RegisterAiController(character);
    Step();
    lonely->StartPlayback(MakeRun(10.0f, {At({0, 0, 0}), At({1, 0, 0})}));
    watched->StartPlayback(MakeRun(10.0f, {At({0, 0, 0}), At({1, 0, 0})}));
    StepPhysics(2);
    EXPECT_EQ(lonely->time(), 0.0f);
    EXPECT_EQ(character->poses.size(), 2u);

    // The player still holds its pointer to the destroyed component. It has to notice this before
    // calling it, and its clock stays at the two steps already played.
    engine::DestroyImmediate(&character->gameObject());
    StepPhysics(2);
    EXPECT_FLOAT_EQ(watched->time(), 2.0f * engine::Time::fixedDeltaTime()) << "no controller, no playback";
}

TEST_F(GhostPlayback, StartPlayBackPlaysTheNextGhostOfTheShuffledList) {
    WriteGhostFile("Track_l3_g0", GhostFileFormat::Encode(0.1f, 10.0f, {At({0, 0, 0}), At({4, 0, 0})}));
    // Level 3 has this one file, so the shuffled list can give no other name.
    GhostManager::Instance()->BuildRandomisedListOfFilenamesForLevel(3);
    player->StartPlayBack();
    ASSERT_NE(player->ghostData(), nullptr);
    EXPECT_EQ(player->ghostData()->m_fileName, "Track_l3_g0");
    StepPhysics(1);
    EXPECT_EQ(controller.poses.size(), 1u);
}

TEST_F(GhostPlayback, DestroyedPlayerStopsListeningToRestarts) {
    // Counted while the fixture's player is subscribed. Comparing with before - 1 keeps the test
    // independent of any other listeners.
    const std::size_t before = GameplayEvents::RestartedGame.HandlerCount();
    engine::DestroyImmediate(&player->gameObject());
    EXPECT_EQ(GameplayEvents::RestartedGame.HandlerCount(), before - 1);
    // No expectation follows: the send only has to get through without calling into the destroyed
    // player.
    GameplayEvents::SendRestartGameEvent();
}

}  // namespace
