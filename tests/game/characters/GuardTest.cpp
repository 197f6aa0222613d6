/*
 * Drives a guard through patrol, chase, capture, death and reset, reading its state, speed,
 * heading and target after each stretch. The fixture builds the guard, its path and its targets,
 * and each test runs a first Step before it sends an event or reports a target, because the guard
 * is only up and waiting after that frame. On patrol a spline controller carries a kinematic body,
 * while in a chase the body is driven by physics. That is why patrols are followed with Step and
 * movement in a chase is measured over StepPhysics.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/characters/GuardFixture.h"

namespace {

using guard_testing::GuardFixture;
using guard_testing::TestGuard;
using guard_testing::TestPlayer;
using States = Guard::States;

// One path and the order in which its points become the target, each change noted once. With four
// points a closed path wraps from 3 to 0, while an open one turns round at its ends and goes 3, 2,
// 1, 0, 1.
struct PatrolCase {
    const char* name;
    bool closed;
    std::vector<int> targets;
};

class GuardPatrolTest : public GuardFixture, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(GuardPatrolTest, HeadsForEachControlPointInTurnStoppingAtEveryOne) {
    const PatrolCase& c = GetParam();
    engine::SplinePath* spline = MakeSpline({{0, 0, 0}, {6, 0, 0}, {6, 0, 6}, {0, 0, 6}}, c.closed);
    TestGuard* guard = MakeGuard({0, 0, 0}, spline, {});
    Step();
    EXPECT_TRUE(guard->IsState(States::WAITING_START_GAME));
    GameplayEvents::SendStartGameEvent();

    // Seeded before any further frame runs, so the leading 1 in both expected lists also checks
    // that the guard, standing on point 0, already heads for point 1 when the game starts.
    std::vector<int> targets{guard->IndexSegment()};
    std::vector<int> states;
    // The loop ends once enough targets are seen; the cap of 3600 frames turns a stuck guard into
    // a failed comparison instead of an endless test.
    for (int frame = 0; frame < 60 * 60 && targets.size() < c.targets.size(); ++frame) {
        Step();
        if (guard->IndexSegment() != targets.back()) targets.push_back(guard->IndexSegment());
        if (states.empty() || states.back() != guard->CurrentState()) states.push_back(guard->CurrentState());
        ASSERT_TRUE(guard->GetComponent<engine::Rigidbody>()->isKinematic()) << "a patrolling body is carried";
    }
    EXPECT_EQ(targets, c.targets);
    const std::vector<int> cycle{static_cast<int>(States::IDLE), static_cast<int>(States::PATROL),
                                 static_cast<int>(States::REACH_POINT), static_cast<int>(States::IDLE)};
    // Must stay an ASSERT: the next line reads four entries and would run past the end of a
    // shorter list.
    ASSERT_GE(states.size(), cycle.size());
    EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 4), cycle);
}

INSTANTIATE_TEST_SUITE_P(Splines, GuardPatrolTest,
                         ::testing::Values(PatrolCase{"Closed", true, {1, 2, 3, 0, 1, 2}},
                                           PatrolCase{"Open", false, {1, 2, 3, 2, 1, 0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardFixture, NoAccelerationTimeGivesFullPatrolSpeedOnTheFirstPatrolFrame) {
    engine::SplinePath* spline = MakeSpline({{0, 0, 0}, {6, 0, 0}}, false);
    TestGuard* guard = MakeGuard({0, 0, 0}, spline, {});
    guard->m_accelerationTime = 0.0f;
    Step();
    GameplayEvents::SendStartGameEvent();
    auto* controller = guard->GetComponent<engine::SplineController>();
    // The speed is checked before each step, so the frame that enters PATROL ends the loop
    // unchecked and is the one that must already show full speed.
    while (!guard->IsState(States::PATROL)) {
        EXPECT_EQ(controller->followSpeed(), 0.0f) << "idle holds the guard still";
        Step();
    }
    EXPECT_EQ(controller->followSpeed(), guard->m_maxPatrolMovementSpeed);
}

// On a segment shorter than the acceleration covers, the deceleration starts while the guard is
// still speeding up; the acceleration must not go on driving it once it should stand.
TEST_F(GuardFixture, ASlowDownStopsTheSpeedUpStillRunning) {
    // The first segment is only 0.6 long, too short for a speed-up of a whole second to finish
    // before the guard has to slow down.
    engine::SplinePath* spline = MakeSpline({{0, 0, 0}, {0.6f, 0, 0}, {0.6f, 0, 6}}, false);
    TestGuard* guard = MakeGuard({0, 0, 0}, spline, {});
    guard->m_accelerationTime = 1.0f;
    guard->m_idleTime = 0.5f;
    Step();
    GameplayEvents::SendStartGameEvent();
    auto* controller = guard->GetComponent<engine::SplineController>();
    int idleFramesAfterAPatrol = 0;
    bool patrolled = false;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // Latches once the first point is reached, so the idle spell before the patrol is not
        // counted. A speed-up still running would show as a speed above zero in the later idle
        // frames.
        patrolled = patrolled || guard->IsState(States::REACH_POINT);
        if (patrolled && guard->IsState(States::IDLE)) {
            ++idleFramesAfterAPatrol;
            EXPECT_EQ(controller->followSpeed(), 0.0f) << "frame " << frame;
        }
    }
    // Without this a guard that never got to its first point would pass, as the loop would have
    // checked nothing.
    EXPECT_GT(idleFramesAfterAPatrol, 0) << "the guard reached its first point and stood";
}

TEST_F(GuardFixture, TurnsTowardsTheWayItMovedByAtMostItsTurnRateAFrame) {
    struct Case {
        const char* name;
        float turnRate;  // radians per second
        engine::Vector3 moved;
        float yaw;  // degrees after one frame of 1/60 s
    };
    const float frame = 1.0f / 60.0f;
    // The guard starts facing +z, so a move along +x asks for a yaw of 90 degrees. At 6 rad/s one
    // frame allows 0.1 rad, about 5.7 degrees; at 1000 rad/s it allows some 16.7 rad, so the whole
    // turn fits.
    const std::vector<Case> cases{
        {"BoundedTurn", 6.0f, {1, 0, 0}, 6.0f * frame * engine::Mathf::Rad2Deg},
        {"FullTurnWithinTheRate", 1000.0f, {1, 0, 0}, 90.0f},
        {"OnlyTheHorizontalMoveCounts", 1000.0f, {1, 5, 0}, 90.0f},
        {"StandingStillKeepsTheHeading", 1000.0f, {0, 0, 0}, 0.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards of earlier cases stay in the scene, so each new one stands 20 units further
        // along.
        x += 20.0f;
        TestGuard* guard = MakeGuard({x, 0, 0}, nullptr, {});
        guard->m_maxRotationSpeed = c.turnRate;
        // Runs one frame of exactly the length the expected yaws are worked out for, before Rotate
        // is called by hand.
        Step(1, frame);
        guard->Rotate();  // the first call only remembers where the guard stands
        EXPECT_EQ(guard->transform().forward(), (engine::Vector3{0, 0, 1}));
        guard->transform().SetPosition(guard->transform().position() + c.moved);
        guard->Rotate();
        const float yaw = guard->transform().eulerAngles().y;
        EXPECT_NEAR(yaw, c.yaw, 1e-2f);
        // In the case that also moves 5 upwards, a turn that counted height would tilt the guard
        // and show up here.
        EXPECT_NEAR(guard->transform().forward().y, 0.0f, 1e-6f);
    }
}

TEST_F(GuardFixture, TradesThePlayerForAFreedPrisonerAndTurnsBackWhenNoneIsLeft) {
    TestPlayer* player = MakePlayer({0, 1, 20});
    TestGuard* guard = MakeGuard({0, 0, 0});
    Step();
    guard->FoundPrisoner(player);
    Step();
    ASSERT_TRUE(guard->IsState(States::ATTACK));
    EXPECT_EQ(guard->PrisonerTarget(), player);
    EXPECT_FALSE(guard->GetComponent<engine::Rigidbody>()->isKinematic()) << "the chase is physics";
    // The argument true includes inactive children; without it the switched-off cones would not be
    // found and the loop would check nothing.
    for (FieldOfView* cone : guard->GetComponentsInChildren<FieldOfView>(true))
        EXPECT_FALSE(cone->gameObject().activeSelf()) << "attacking switches the cones off";

    // At the same z as the player but 3 to the side, the prisoner is the farther of the two, so
    // picking it shows that a freed prisoner goes before the player whatever the distance.
    auto* prisoner = MakePrisoner({3, 1, 20}, true);
    Step();
    EXPECT_EQ(guard->PrisonerTarget(), prisoner);

    // The prisoner dies and leaves the player's list, as freed prisoners do.
    prisoner->Hitted(100.0f);
    player->Prisoners().clear();
    Step();
    EXPECT_EQ(guard->PrisonerTarget(), player);
    EXPECT_TRUE(guard->IsState(States::ATTACK));
}

TEST_F(GuardFixture, BeatsItsLastTargetToDeathAndIsCapturedTheFrameAfter) {
    TestPlayer* player = MakePlayer({0, 1, 0.8f}, 4.0f);
    TestGuard* guard = MakeGuard({0, 0, 0});
    Step();
    guard->FoundPrisoner(player);
    // Counts the frames run until the player dies, with 120 as the limit. The player stands 0.8
    // away, so the wait before the strike makes up the count rather than a long approach.
    int frames = 0;
    while (!player->IsDead() && frames++ < 120) Step();
    ASSERT_TRUE(player->IsDead()) << "one strike of 4 kills a player of health 4";
    EXPECT_GE(frames, 30) << "the first strike lands only after m_maxAttackTime in range";
    EXPECT_TRUE(guard->IsState(States::ATTACK));

    // The end of the fight is spread over frames: the guard is still in ATTACK when the player
    // dies, the next frame drops the target, and the one after that finds none left and changes
    // state.
    Step();
    EXPECT_EQ(guard->PrisonerTarget(), nullptr) << "a dead target clears at the start of the next frame";
    Step();
    EXPECT_TRUE(guard->IsState(States::PLAYER_CAPTURED));
    const auto* body = guard->GetComponent<engine::Rigidbody>();
    EXPECT_EQ(body->velocity(), engine::Vector3::zero());
    // Taken once the velocity is zero, so any drift in the ten physics steps comes from a force or
    // a chase still acting.
    const engine::Vector3 standing = guard->transform().position();
    StepPhysics(10);
    EXPECT_LT(engine::Vector3::Distance(guard->transform().position(), standing), 1e-3f);
}

TEST_F(GuardFixture, AKilledGuardStopsChasingAndAResetPutsItsConesBack) {
    TestPlayer* player = MakePlayer({0, 1, 20});
    TestGuard* guard = MakeGuard({0, 0, 0});
    Step();
    guard->FoundPrisoner(player);
    StepPhysics(10);
    ASSERT_GT(guard->transform().position().z, 0.1f) << "the guard runs at its target";

    guard->Hitted(100.0f);
    Step();
    EXPECT_TRUE(guard->IsState(States::DEAD));
    const engine::Vector3 fallen = guard->transform().position();
    StepPhysics(10);
    // Only z is compared because the target lies along z; a body settling in height does not count
    // as chasing.
    EXPECT_LT(std::abs(guard->transform().position().z - fallen.z), 1e-3f) << "no chase step moves it any more";
    // Fetched while the cone is inactive and kept, so the check after Reset looks at the same cone
    // being switched on again.
    FieldOfView* cone = guard->GetComponentInChildren<FieldOfView>(true);
    EXPECT_FALSE(cone->gameObject().activeSelf());

    guard->Reset();
    Step();
    EXPECT_TRUE(guard->IsState(States::WAITING_START_GAME));
    EXPECT_FALSE(guard->IsDead());
    EXPECT_TRUE(cone->gameObject().activeSelf());
    EXPECT_TRUE(guard->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(GuardFixture, ThePrefabsCarryTheirConesAndASplineController) {
    struct Case {
        const char* path;
        std::size_t cones;
    };
    for (const Case& c : {Case{"Prefabs/Characters/Guard", 1}, Case{"Prefabs/Characters/GuardTwoCones", 2}}) {
        SCOPED_TRACE(c.path);
        engine::GameObject* guard = engine::Instantiate(*engine::Resources::Load(c.path));
        EXPECT_TRUE(guard->CompareTag("Guard"));
        EXPECT_NE(guard->GetComponent<engine::SplineController>(), nullptr);
        const std::vector<FieldOfView*> cones = guard->GetComponentsInChildren<FieldOfView>(true);
        ASSERT_EQ(cones.size(), c.cones);
        // The guard gets no spline here, and its first frame has to run before its state and the
        // cones' meshes are read.
        Step();
        auto* body = guard->GetComponent<Guard>();
        EXPECT_TRUE(body->IsState(States::WAITING_START_GAME)) << "a guard without a path still wakes and waits";
        for (FieldOfView* cone : cones) {
            auto* renderer = cone->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            ASSERT_NE(renderer->sharedMaterial(), nullptr);
            EXPECT_TRUE(renderer->sharedMaterial()->transparent()) << "cones are drawn translucent";
            ASSERT_NE(cone->mesh(), nullptr) << "the prefab's cones draw";
            EXPECT_GT(cone->mesh()->triangles().size(), 0u);
        }
    }
}

}  // namespace
