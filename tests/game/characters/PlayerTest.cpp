/*
 * Plays a player through waiting, steering, fighting, winning and dying, and checks state,
 * animation, speed and position on the way. Input goes in through the Control calls, which act at
 * once, while start events and guard reports are followed by a Step before the state is read.
 * Movement and turning are carried out in physics steps, so those tests use StepPhysics or
 * StepSeconds. Finish lines and doors are mostly touched by calling the player's own collision
 * handlers, which keeps such tests independent of where the player stands. The game manager holds
 * the player, the flock leader and the end point that the win run heads for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/gameplay/flocking/FlockManager.h"
#include "framework/gameplay/input/VirtualJoystick.h"
#include "game/camera/CameraManager.h"
#include "game/characters/Player.h"
#include "game/core/GameManager.h"
#include "game/level/Door.h"
#include "game/level/Inventory.h"
#include "game/events/GameplayEvents.h"
#include "game/screens/GameScreens.h"
#include "game/characters/PlayfieldFixture.h"

namespace {

using character_tests::SetField;
using States = Player::States;

class PlayerTest : public character_tests::PlayfieldTest {
protected:
    // A player whose first frame has run, optionally with the game started.
    Player* Ready(bool started, float accelerationTime = 0.3f) {
        // The ramp time is set before the first frame. Tests that measure distance or turning pass
        // 0 so that the speed is full from the moment the finger goes down; the default of 0.3 s
        // is for tests where the ramp matters or makes no difference.
        Player* player = SpawnPlayer();
        SetField(*player, "m_accelerationTime", accelerationTime);
        Step();
        // The start event only takes effect in the state on the following frame, so a started
        // player needs this second Step before the joystick is listened to.
        if (started) {
            GameplayEvents::SendStartGameEvent();
            Step();
        }
        return player;
    }
    static std::string Anim(const Player& player) {
        return player.GetComponent<PXCore::UI::UIAnimator>()->GetCurrentAnim();
    }
    // Leaves out height, so that settling on the floor or standing on something does not count as
    // distance.
    static float Planar(const engine::Vector3& a, const engine::Vector3& b) {
        return engine::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
    }
};

TEST_F(PlayerTest, FirstFrameRegistersEverywhereAndWaits) {
    Player* player = Ready(false);
    EXPECT_EQ(m_manager->Player(), player);
    EXPECT_EQ(m_manager->FlockManager()->GetLeader(), player->GetComponent<engine::Rigidbody>());
    EXPECT_TRUE(player->IsState(States::WAITING_START_GAME));
    GameplayEvents::SendStartGameEvent();
    Step();
    EXPECT_TRUE(player->IsState(States::MOVEMENT));
}

TEST_F(PlayerTest, JoystickIsIgnoredOutsideMovement) {
    // No ramp time makes this strict: an accepted finger-down would give a speed of 5 at once, so
    // a speed of 0 after five steps means that it was ignored and not just slow to build up.
    Player* player = Ready(false, 0.0f);
    player->ControlStart();
    player->ControlChanged({0.5f, 0.5f});
    StepPhysics(5);
    EXPECT_FALSE(player->isPressing());
    EXPECT_EQ(player->movementSpeed(), 0.0f);
    EXPECT_EQ(player->inputOffset().x, 0.0f);

    GameplayEvents::SendStartGameEvent();
    Step();
    // Finger and offset have to be sent again, as those sent while waiting were dropped and not
    // stored for later. No frame is needed before reading them back.
    player->ControlStart();
    player->ControlChanged({0.5f, 0.5f});
    EXPECT_TRUE(player->isPressing());
    EXPECT_EQ(player->inputOffset().x, 0.5f);
    player->ControlStop();
    EXPECT_FALSE(player->isPressing());
}

TEST_F(PlayerTest, FirstFingerDownRampsTheSpeedWithoutMoving) {
    Player* player = Ready(true);
    const engine::Vector3 before = player->transform().position();
    player->ControlStart();
    // Half of the 0.3 s ramp, so the speed must lie strictly between 0 and 5. The further 0.5 s
    // below goes well past its end, where the speed has to hold at exactly 5.
    StepSeconds(0.15f);
    EXPECT_EQ(Anim(*player), Character::ANIM_ANIM_WALK_ARMS);
    EXPECT_GT(player->movementSpeed(), 0.0f);
    EXPECT_LT(player->movementSpeed(), 5.0f) << "halfway through the ramp";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(player->movementSpeed(), 5.0f);
    EXPECT_LT(Planar(player->transform().position(), before), 1e-3f);
    EXPECT_EQ(Anim(*player), Character::ANIM_ANIM_WALK_ARMS) << "no offset, no run";
}

TEST_F(PlayerTest, ZeroAccelerationTimeReachesTopSpeedAtOnce) {
    // No frame runs between finger-down and the check, so the speed has to be set inside
    // ControlStart itself and not by the next update.
    Player* player = Ready(true, 0.0f);
    player->ControlStart();
    EXPECT_FLOAT_EQ(player->movementSpeed(), 5.0f);
}

// One joystick offset on each side of the running threshold, which lies between 0.1 and 0.3. The
// player moves in both cases; only the animation differs.
struct RunCase {
    float offset;
    const char* animation;
};

class PlayerRunAnimationTest : public PlayerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(PlayerRunAnimationTest, RunsOnlyAboveTheThreshold) {
    Player* player = Ready(true, 0.0f);
    player->ControlStart();
    player->ControlChanged({GetParam().offset, 0.0f});
    // A move requested after one step is carried out by the next one.
    StepPhysics(2);
    // Measured after the two warm-up steps, so that the ten steps counted are all moving ones. The
    // speed of 5 enters twice, which makes 0.3 x 25 = 7.5 units per second for the larger offset
    // and 2.5 for the smaller.
    const engine::Vector3 before = player->transform().position();
    StepPhysics(10);
    EXPECT_EQ(Anim(*player), GetParam().animation);
    // Each step covers offset x speed x speed x step.
    EXPECT_NEAR(player->transform().position().x - before.x,
                GetParam().offset * 25.0f * 10.0f * engine::Time::fixedDeltaTime(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PlayerRunAnimationTest,
                         ::testing::Values(RunCase{0.3f, Character::ANIM_ANIM_RUNARMS},
                                           RunCase{0.1f, Character::ANIM_ANIM_WALK_ARMS}));

TEST_F(PlayerTest, LiftingGlidesOnInTheLastDirectionAndEndsIdle) {
    Player* player = Ready(true, 0.0f);
    player->ControlStart();
    player->ControlChanged({0.0f, 0.3f});
    StepPhysics(10);
    ASSERT_EQ(Anim(*player), Character::ANIM_ANIM_RUNARMS);
    player->ControlStop();
    // Read before the next frame, so everything gained from here on is glide. It comes from the
    // kept offset together with the falling speed, and stops when the speed reaches 0 although the
    // offset is still 0.3.
    const float stoppedAt = player->transform().position().z;
    Step();
    EXPECT_GT(player->movementSpeed(), 0.0f) << "ramping down over the deceleration time";
    StepSeconds(0.5f);
    EXPECT_EQ(player->movementSpeed(), 0.0f);
    EXPECT_GT(player->transform().position().z, stoppedAt + 0.01f) << "glided on along +z";
    EXPECT_EQ(player->inputOffset().y, 0.3f) << "the last offset is kept";
    EXPECT_EQ(Anim(*player), Character::ANIM_ANIM_IDLE);
}

TEST_F(PlayerTest, FingerDownTurnsTowardsTheOffsetAtTheRotationSpeed) {
    Player* player = Ready(true, 0.0f);
    player->ControlStart();
    player->ControlChanged({1.0f, 0.0f});
    // The turn asked for after the first step is carried out by the second.
    StepPhysics(2);
    // 10 rad/s for one physics step off +z towards +x.
    const engine::Vector3 forward = player->transform().forward();
    // With x first and z second the angle is 0 along +z and grows towards +x, which makes it the
    // yaw turned so far in radians.
    EXPECT_NEAR(std::atan2(forward.x, forward.z), 10.0f * engine::Time::fixedDeltaTime(), 1e-3f);
    // A quarter turn is about 1.57 rad, or 0.157 s at 10 rad/s. The extra steps leave time to
    // finish it and show that the turn stops at the offset instead of swinging past.
    StepPhysics(20);
    EXPECT_NEAR(player->transform().forward().x, 1.0f, 1e-3f);
}

TEST_F(PlayerTest, FingerLiftedDuringAFightIsIgnoredAndThePlayerStandsAfterwards) {
    Player* player = Ready(true, 0.0f);
    player->ControlStart();
    player->ControlChanged({0.0f, 0.3f});
    StepPhysics(3);
    // One unit ahead is inside the attack range of 1.2, so the player has no ground to close and
    // the fight starts where it stands.
    Character* guard = SpawnGuard(player->transform().position() + engine::Vector3{0, 0, 1.0f});
    Step();
    GameplayEvents::SendPrisonerAttackEvent(guard);
    Step();
    ASSERT_TRUE(player->IsState(States::ATTACK));
    player->ControlStop();
    EXPECT_TRUE(player->isPressing()) << "lifting is ignored while fighting";

    guard->Hitted(100.0f);
    Step(2);
    ASSERT_TRUE(player->IsState(States::MOVEMENT));
    EXPECT_EQ(player->movementSpeed(), 0.0f);
    // The finger still counts as down because its lifting was ignored, so it is the speed of 0
    // that keeps the player standing. Restoring the speed after a fight would send it off with
    // nobody touching the screen.
    EXPECT_TRUE(player->isPressing());
    const engine::Vector3 before = player->transform().position();
    StepPhysics(10);
    EXPECT_LT(Planar(player->transform().position(), before), 1e-3f) << "stands until the next finger-down";
}

TEST_F(PlayerTest, FightsTheReportedGuardUntilItDies) {
    Player* player = Ready(true);
    // A health of 25 takes three hits of 10. At 0.5 s apart they fit into the 3.2 s waited below,
    // together with the walk from 4 units away into range.
    Character* guard = SpawnGuard({0, 0, 4}, 25.0f);
    Step();
    GameplayEvents::SendPrisonerAttackEvent(guard);
    Step();
    ASSERT_TRUE(player->IsState(States::ATTACK));
    EXPECT_EQ(player->GuardTarget(), guard);
    StepSeconds(0.2f);
    EXPECT_EQ(Anim(*player), Character::ANIM_ANIM_RUNARMS) << "closing in";
    StepSeconds(3.0f);
    EXPECT_TRUE(guard->IsDead()) << "hits of 10 every 0.5 s once within range";
    EXPECT_TRUE(player->IsState(States::MOVEMENT));
    EXPECT_EQ(player->GuardTarget(), nullptr);
}

TEST_F(PlayerTest, ClosesInPastTheEdgeOfItsRangeSoACrowdsNudgeDoesNotStartTheSwingOver) {
    Player* player = Ready(true);
    // Health of 1000 outlasts the test, so the distance is measured while the fight is still on.
    Character* guard = SpawnGuard({0, 0, 4}, 1000.0f);
    Step();
    GameplayEvents::SendPrisonerAttackEvent(guard);
    Step();
    StepSeconds(1.5f);
    ASSERT_TRUE(player->IsState(States::ATTACK));
    const float distance = Planar(player->transform().position(), guard->transform().position());
    // The upper limit is 0.95, a quarter of a unit inside the range. A player that stopped right
    // at 1.2 could be pushed out of range by a small nudge and would have to begin its swing
    // again.
    EXPECT_LT(distance, 1.2f - 0.25f) << "the attack range is 1.2 m";
    EXPECT_GT(distance, 0.7f) << "not into the guard's body";
    EXPECT_EQ(Anim(*player), Character::ANIM_ANIM_FIGHT);
}

// The user cannot steer during a fight: a guard behind bars would hold the player for good.
TEST_F(PlayerTest, GivesUpAGuardItCannotGetAtAndCanBeSteeredAgain) {
    Player* player = Ready(true);
    Character* guard = SpawnGuard({0, 0, 4}, 1000.0f);
    SpawnBars(2, 8);
    Step();
    GameplayEvents::SendPrisonerAttackEvent(guard);
    Step();
    // Checked on both sides of the limit: after 2 s the player must still be trying, and after 4 s
    // it must have given up.
    StepSeconds(2.0f);
    ASSERT_TRUE(player->IsState(States::ATTACK)) << "still trying to get round";
    EXPECT_GT(Planar(player->transform().position(), guard->transform().position()), 1.2f) << "held by the bars";

    StepSeconds(2.0f);
    EXPECT_TRUE(player->IsState(States::MOVEMENT));
    EXPECT_EQ(player->GuardTarget(), nullptr);
    // The list has to be emptied along with the target, or a report left in it could pick the same
    // unreachable guard again.
    EXPECT_TRUE(player->GuardsTarget().empty()) << "every report of that guard is dropped";
    player->ControlStart();
    // Steers sideways, along x, since the guard and the bars that held the player lie ahead along
    // z.
    player->ControlChanged({0.3f, 0.0f});
    const engine::Vector3 before = player->transform().position();
    StepSeconds(0.5f);
    EXPECT_GT(player->transform().position().x - before.x, 0.5f) << "the joystick steers again";
}

TEST_F(PlayerTest, FinishLineIsIgnoredWhileFightingAndWorksLater) {
    Player* player = Ready(true);
    // Placed 10 units away so that the player does not run into it; the crossing is made by hand
    // below, once during the fight and once after it.
    engine::Collider* line = SpawnFinishLine(10.0f);
    Character* guard = SpawnGuard({0, 0, 0.8f});
    Step();
    GameplayEvents::SendPrisonerAttackEvent(guard);
    Step();
    ASSERT_TRUE(player->IsState(States::ATTACK));
    player->OnTriggerEnter(*line);
    Step();
    EXPECT_TRUE(player->IsState(States::ATTACK));
    // The line must stay on when a crossing is ignored. Switching it off here would leave no way
    // to win once the fight is over.
    EXPECT_TRUE(line->enabled());

    guard->Hitted(100.0f);
    Step(2);
    ASSERT_TRUE(player->IsState(States::MOVEMENT));
    player->OnTriggerEnter(*line);
    Step();
    EXPECT_TRUE(player->IsState(States::WIN_RUN));
    EXPECT_FALSE(line->enabled());
}

TEST_F(PlayerTest, CrossingTheFinishLineRunsToTheEndPointAndCompletesTheLevel) {
    Player* player = Ready(true, 0.0f);
    SpawnFinishLine(2.0f);
    m_manager->RegisterEndPoint({0.5f, 0, 8});
    player->ControlStart();
    // Here the player really walks over the line: an offset of 0.2 gives 0.2 x 25 = 5 units per
    // second, so the 2 units take about 0.4 s.
    player->ControlChanged({0.0f, 0.2f});
    for (int i = 0; i < 120 && !player->IsState(States::WIN_RUN); ++i) StepPhysics(1);
    ASSERT_TRUE(player->IsState(States::WIN_RUN)) << "crossed the line at z " << player->transform().position().z;
    player->ControlChanged({1.0f, 0.0f});
    // The x of the earlier offset was 0, so a 0 here shows that the new value was not stored.
    EXPECT_EQ(player->inputOffset().x, 0.0f) << "the joystick is ignored on the win run";

    for (int i = 0; i < 600 && !player->IsState(States::WIN); ++i) StepPhysics(1);
    ASSERT_TRUE(player->IsState(States::WIN));
    EXPECT_GT(player->transform().position().z, 7.0f);
    EXPECT_NE(TopScreen<LevelCompleteScreen>(), nullptr);
}

TEST_F(PlayerTest, TheWinRunReachesTheEndPointWhateverTheLastJoystickOffset) {
    // Carried past the line by a fight, the player walks back across it: the last offset points
    // away from the end point and must not hold the run back.
    Player* player = Ready(true, 0.0f);
    engine::Collider* line = SpawnFinishLine(-1.0f);
    m_manager->RegisterEndPoint({0, 0, 6});
    player->ControlStart();
    player->ControlChanged({0.0f, -0.4f});
    StepPhysics(3);
    // The crossing is reported by hand, while the stored offset still points along -z and the end
    // point lies at z 6.
    player->OnTriggerEnter(*line);
    for (int i = 0; i < 600 && !player->IsState(States::WIN); ++i) StepPhysics(1);
    ASSERT_TRUE(player->IsState(States::WIN)) << "stuck at z " << player->transform().position().z;
    EXPECT_NE(TopScreen<LevelCompleteScreen>(), nullptr);
}

TEST_F(PlayerTest, TheWinRunArrivesFromAboveTheEndPointsHeight) {
    // Lifted onto something on the way (a fallen body), the player stands higher than the end
    // point on the floor: the run still goes along the floor and ends there.
    Player* player = Ready(true, 0.0f);
    engine::Collider* line = SpawnFinishLine(-1.0f);
    m_manager->RegisterEndPoint({0, -0.3f, 4});
    // No finger has touched the screen in this test, so the run also has to get going from a
    // standstill.
    player->OnTriggerEnter(*line);
    for (int i = 0; i < 600 && !player->IsState(States::WIN); ++i) StepPhysics(1);
    ASSERT_TRUE(player->IsState(States::WIN)) << "stuck at z " << player->transform().position().z;
    EXPECT_GT(player->transform().position().z, 3.5f);
}

TEST_F(PlayerTest, DeathPushesTheGameOverScreen) {
    Player* player = Ready(true);
    // The maximum is changed before Reset and the game is started again after it, so that both
    // hits land on a started player with a health of 100.
    SetField(*player, "m_maxHealth", 100.0f);
    player->Reset();
    GameplayEvents::SendStartGameEvent();
    Step();
    player->Hitted(40.0f);
    Step();
    EXPECT_FALSE(player->IsState(States::DEAD));
    // 40 and 60 add up to exactly 100, so a health of just 0 has to count as dead.
    player->Hitted(60.0f);
    Step();
    EXPECT_TRUE(player->IsState(States::DEAD));
    EXPECT_NE(TopScreen<GameOverScreen>(), nullptr);
}

// Brings a started player into `state`.
void Enter(Player& player, States state, engine::Collider& finishLine, GameManager& manager) {
    switch (state) {
        case States::DEAD: player.Hitted(1000.0f); break;
        case States::WIN:
            manager.RegisterEndPoint(player.transform().position() + engine::Vector3{5, 0, 0});
            player.OnTriggerEnter(finishLine);
            break;
        default:
            // An end point 50 units away keeps the run going through the few frames that follow,
            // so the player is still in WIN_RUN when the guard is reported.
            manager.RegisterEndPoint(player.transform().position() + engine::Vector3{0, 0, 50});
            player.OnTriggerEnter(finishLine);
            break;
    }
}

// A player brought to one of its end states, and a guard beside it that is then reported.
class PlayerInAnEndStateTest : public PlayerTest, public ::testing::WithParamInterface<States> {
protected:
    // Returns the guard, alive and already reported, so that the caller can check the target or
    // kill it. The state is checked before the report goes out, because otherwise a player that
    // never reached its end state would go unnoticed.
    Character* ReportAGuardTo(Player& player) {
        // Far enough off at z 30 to be no more than an object to hand to the trigger handler.
        engine::Collider* line = SpawnFinishLine(30.0f);
        Character* guard = SpawnGuard({3, 0, 0});
        Step();
        Enter(player, GetParam(), *line, *m_manager);
        Step(3);
        EXPECT_TRUE(player.IsState(GetParam()));
        GameplayEvents::SendPrisonerAttackEvent(guard);
        Step();
        return guard;
    }
};

using PlayerGuardReportTest = PlayerInAnEndStateTest;

TEST_P(PlayerGuardReportTest, MovesThePlayerToAttackFromAnyEnd) {
    Player* player = Ready(true);
    Character* guard = ReportAGuardTo(*player);
    EXPECT_TRUE(player->IsState(States::ATTACK));
    EXPECT_EQ(player->GuardTarget(), guard);
}

// DEAD belongs to this list only: a reported guard pulls even a dead player into the fight, but no
// win can be expected after it.
INSTANTIATE_TEST_SUITE_P(EndStates, PlayerGuardReportTest,
                         ::testing::Values(States::DEAD, States::WIN_RUN, States::WIN));

using PlayerFightAfterTheFinishTest = PlayerInAnEndStateTest;

TEST_P(PlayerFightAfterTheFinishTest, LeadsBackToTheWinWithOneCompleteScreen) {
    Player* player = Ready(true);
    Character* guard = ReportAGuardTo(*player);
    ASSERT_TRUE(player->IsState(States::ATTACK));
    guard->Hitted(100.0f);
    Step(2);
    // Either state will do, because a player who had already arrived may be back in WIN within
    // these two frames, while one still on its way has to run on.
    EXPECT_TRUE(player->IsState(States::WIN_RUN) || player->IsState(States::WIN))
        << "the line is off: going back to moving would leave the level unfinishable";
    for (int i = 0; i < 900 && !player->IsState(States::WIN); ++i) StepPhysics(1);
    ASSERT_TRUE(player->IsState(States::WIN)) << "stuck at z " << player->transform().position().z;
    const auto& stack = PXUserInterface::ScreenManager::Instance()->GetScreenStack();
    // Counts over the whole stack and not just its top. A player who had won before the fight
    // arrives a second time, and a screen pushed again would make the count 2.
    EXPECT_EQ(std::count_if(stack.begin(), stack.end(),
                            [](const auto& screen) { return dynamic_cast<LevelCompleteScreen*>(screen.Get()); }),
              1);
}

// The fixture alias makes this a suite of its own, which is what lets it run with fewer states
// than the report test.
INSTANTIATE_TEST_SUITE_P(WonStates, PlayerFightAfterTheFinishTest, ::testing::Values(States::WIN_RUN, States::WIN));

TEST_F(PlayerTest, TheLastLivingGuardReportedIsTakenNext) {
    Player* player = Ready(true);
    // All three stand 10 units away, out of attack range, so the only deaths are the ones dealt by
    // hand below.
    Character* first = SpawnGuard({10, 0, 0});
    Character* second = SpawnGuard({-10, 0, 0});
    Character* third = SpawnGuard({0, 0, 10});
    Step();
    GameplayEvents::SendPrisonerAttackEvent(first);
    GameplayEvents::SendPrisonerAttackEvent(second);
    GameplayEvents::SendPrisonerAttackEvent(third);
    Step();
    EXPECT_EQ(player->GuardTarget(), first);
    // With the third dead, the search from the end of the list has to skip it and settle on the
    // second. The dead third stays in the list, which gives the count of 2 below.
    third->Hitted(100.0f);
    first->Hitted(100.0f);
    Step();
    EXPECT_EQ(player->GuardTarget(), second);
    EXPECT_EQ(player->GuardsTarget().size(), 2u) << "only the fought guard leaves the list";
}

TEST_F(PlayerTest, AGuardGoneWithItsStageEndsTheFight) {
    Player* player = Ready(true);
    Character* guard = SpawnGuard({0, 0, 5});
    Step();
    GameplayEvents::SendPrisonerAttackEvent(guard);
    Step();
    ASSERT_TRUE(player->IsState(States::ATTACK));
    // Unlike a killed guard, this one disappears altogether, so the player must drop its entry in
    // the list as well as its target.
    engine::Destroy(&guard->gameObject());
    Step(3);
    EXPECT_TRUE(player->IsState(States::MOVEMENT));
    EXPECT_TRUE(player->GuardsTarget().empty());
}

TEST_F(PlayerTest, ADoorTouchedWithAKeyOpensAndUsesOneKeyOnce) {
    Player* player = Ready(true);
    engine::GameObject* frame = engine::Instantiate(*engine::Resources::Load("Prefabs/Level/Door"));
    frame->transform().SetPosition({0, 0, 20});
    Step();
    Door* door = frame->GetComponentInChildren<Door>();
    auto* inventory = player->GetComponent<Inventory>();
    // Only the touched object is filled in, which is all this test gives the player to find the
    // door by.
    engine::Collision touch;
    touch.gameObject = &door->gameObject();

    player->OnCollisionEnter(touch);
    EXPECT_FALSE(door->IsOpened()) << "no key, no opening";

    // Two keys and not one: after the door opens there is still a key that a second touch could
    // use up, so the last check would catch it.
    SetField(*inventory, "m_keys", std::int32_t{2});
    player->OnCollisionEnter(touch);
    EXPECT_TRUE(door->IsOpened());
    EXPECT_EQ(inventory->keys(), 1);
    player->OnCollisionEnter(touch);
    EXPECT_EQ(inventory->keys(), 1) << "an opened door takes no second key";
}

}  // namespace
