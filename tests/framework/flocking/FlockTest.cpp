/*
 * Checks the flocking rules by placing bodies at known spots and comparing forces and velocities
 * with hand-computed numbers. An agent's velocity is the sum of a share of the leader's velocity,
 * an attraction towards the leader and a repulsion from registered neighbours.
 * CalculateFlockVelocity returns that sum without a limit; Step runs a frame, after which the body
 * holds the velocity cut to the manager's maximum. Distances are measured on the ground plane, so
 * many cases differ in height on purpose. A separate double-precision calculation checks the
 * repulsion on a large crowd.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/gameplay/flocking/FlockAgent.h"
#include "framework/gameplay/flocking/FlockManager.h"
#include "framework/gameplay/flocking/MathHelper.h"
#include "support/HeadlessFixture.h"

using engine::Vector3;
using PXGameplay::FlockAgent;
using PXGameplay::FlockManager;

namespace {

// Compares each axis by itself, so a failure names the component that is off.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Example: (3, 0, 4) has length 5, so a limit of 2.5 halves it to (1.5, 0, 2). The zero vector
// with limit 0 guards against dividing by a zero length.
TEST(MathHelperTest, LimitMagnitudeShortensOnlyLongerVectors) {
    struct Case {
        Vector3 v;
        float limit;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 23.4f}, 10.0f, {0, 0, 10}},        {{3, 0, 4}, 5.0f, {3, 0, 4}},  // exactly at the limit stays
        {{3, 0, 4}, 2.5f, {1.5f, 0, 2}},                                          // direction kept
        {{0.1f, 0.2f, 0}, 10.0f, {0.1f, 0.2f, 0}}, {{0, 0, 0}, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit);
        ExpectVectorNear(MathHelper::LimitMagnitude(c.v, c.limit), c.expected);
    }
}

// The key's place in its range is clamped to 0..1 and then applied to the values, which may run
// downwards. Key 3.5 in 2..8 lies a quarter of the way, so 4..-2 gives 4 - 0.25 * 6 = 2.5.
TEST(MathHelperTest, KeyInterpolateClampsToTheValueRange) {
    struct Case {
        float key, minKey, maxKey, minValue, maxValue, expected;
    };
    const Case cases[] = {
        {5, 2, 8, 0, 1, 0.5f},  {1, 2, 8, 0, 1, 0.0f},    {2, 2, 8, 0, 1, 0.0f}, {8, 2, 8, 0, 1, 1.0f},
        {30, 2, 8, 0, 1, 1.0f}, {5, 2, 8, 10, 20, 15.0f}, {5, 2, 8, 1, 0, 0.5f}, {3.5f, 2, 8, 4, -2, 2.5f},
        {1, 3, 3, 0, 1, 0.0f},  {3, 3, 3, 0, 1, 1.0f},  // an empty range is a step, never NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " in " << c.minKey << ".." << c.maxKey);
        EXPECT_FLOAT_EQ(MathHelper::KeyInterpolate(c.key, c.minKey, c.maxKey, c.minValue, c.maxValue), c.expected);
    }
}

// Gives each test a fresh manager with no leader and no agents; the Make helpers add bodies to the
// scene as needed.
class FlockTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_flock = Create("GameManager")->AddComponent<FlockManager>();
    }

    // Gravity is off so that the velocities read after a Step contain only what the flocking put
    // there.
    engine::Rigidbody* MakeBody(const char* name, const Vector3& position) {
        engine::GameObject* go = Create(name);
        go->transform().SetPosition(position);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        return body;
    }

    engine::Rigidbody* MakeLeader(const Vector3& position) {
        engine::Rigidbody* leader = MakeBody("Player", position);
        m_flock->RegisterLeader(leader);
        return leader;
    }

    // With registered set to false the agent still reacts to the leader and to listed agents, but
    // is not in the list and so pushes nobody.
    FlockAgent* MakeAgent(const Vector3& position, bool registered = true) {
        FlockAgent* agent = MakeBody("Prisoner", position)->gameObject().AddComponent<FlockAgent>();
        if (registered) m_flock->RegisterFlockAgent(agent);
        return agent;
    }

    static Vector3 VelocityOf(const FlockAgent& agent) { return agent.body()->velocity(); }

    FlockManager* m_flock = nullptr;
};

TEST_F(FlockTest, NewManagerStartsWithTheDefaultTuning) {
    EXPECT_FLOAT_EQ(m_flock->m_repulsiveRange, 1.5f);
    EXPECT_FLOAT_EQ(m_flock->m_minAttractionRange, 2.0f);
    EXPECT_FLOAT_EQ(m_flock->m_maxAttractionRange, 8.0f);
    EXPECT_FLOAT_EQ(m_flock->m_repulsionWeighting, 2.0f);
    EXPECT_FLOAT_EQ(m_flock->m_velocityMatchWeighting, 0.5f);
    EXPECT_FLOAT_EQ(m_flock->m_attractionWeighting, 46.8f);
    EXPECT_FLOAT_EQ(m_flock->MaxVelocity(), 10.0f);
    EXPECT_EQ(m_flock->SizeOfFlock(), 0);
    EXPECT_EQ(m_flock->GetLeader(), nullptr);
    ExpectVectorNear(m_flock->GetLeaderVelocity(), Vector3::zero());
}

// The count returned is the size of the list after the call. The same agent may be listed more
// than once, so it is not a number of distinct agents.
TEST_F(FlockTest, RegistrationCountsEveryCallAndClearEmptiesTheList) {
    FlockAgent* a = MakeAgent({0, 0, 0}, false);
    FlockAgent* b = MakeAgent({1, 0, 0}, false);
    EXPECT_EQ(m_flock->RegisterFlockAgent(a), 1);
    EXPECT_EQ(m_flock->RegisterFlockAgent(b), 2);
    EXPECT_EQ(m_flock->RegisterFlockAgent(a), 3) << "no duplicate check";
    m_flock->ClearAgentList();
    EXPECT_EQ(m_flock->SizeOfFlock(), 0);
}

TEST_F(FlockTest, PersonalSpaceIsDrawnBetweenPointEightAndOnePointTwoFiveAtStart) {
    std::vector<FlockAgent*> agents;
    for (int i = 0; i < 40; ++i) agents.push_back(MakeAgent({i * 100.0f, 0, 0}, false));
    // The factor is exactly 1 until the first frame draws it, so tests that never call Step work
    // with a known value.
    for (FlockAgent* agent : agents) EXPECT_FLOAT_EQ(agent->personalSpaceWeighting(), 1.0f);
    Step();
    // Both start outside the allowed range, so the first agent replaces them.
    float lowest = 2.0f, highest = 0.0f;
    for (FlockAgent* agent : agents) {
        lowest = std::min(lowest, agent->personalSpaceWeighting());
        highest = std::max(highest, agent->personalSpaceWeighting());
    }
    EXPECT_GE(lowest, 0.8f);
    EXPECT_LE(highest, 1.25f);
    EXPECT_LT(lowest, highest) << "each agent draws its own factor";
}

TEST_F(FlockTest, LoneAgentFiveMetresBehindAStillLeaderRunsAtTheSpeedLimit) {
    MakeLeader({0, 0, 5});
    FlockAgent* agent = MakeAgent({0, 0, 0});
    // At 5 m the pull is (5 - 2) / (8 - 2) = 0.5, times the weighting of 46.8 gives 23.4. The
    // limit of 10 is applied only in the Step below.
    ExpectVectorNear(agent->CalculateFlockVelocity(), {0, 0, 23.4f});
    Step();
    ExpectVectorNear(VelocityOf(*agent), {0, 0, 10});
}

TEST_F(FlockTest, AttractionIgnoresHeightAndGrowsLinearlyBetweenTheRanges) {
    MakeLeader({0, 3, 0});
    struct Case {
        float distance, pull;
    };
    for (const Case c : {Case{1.0f, 0.0f}, Case{2.0f, 0.0f}, Case{5.0f, 0.5f}, Case{8.0f, 1.0f}, Case{20.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        // Left unregistered so that the agents of earlier cases do not push this one. The 10 m
        // height difference to the leader would spoil the numbers if it counted.
        FlockAgent* agent = MakeAgent({-c.distance, -7, 0}, false);
        ExpectVectorNear(agent->CalculateFlockVelocity(), {46.8f * c.pull, 0, 0}, 1e-3f);
    }
}

TEST_F(FlockTest, AgentWithinTwoMetresOfAStillLeaderStandsStill) {
    MakeLeader({0, 0, 0});
    // The ground distance is about 1.7 m, below the 2 m where attraction begins, although the two
    // offsets add up to more.
    FlockAgent* agent = MakeAgent({1.2f, 0, 1.2f});
    Step();
    ExpectVectorNear(VelocityOf(*agent), Vector3::zero());
}

TEST_F(FlockTest, LeaderVelocityIsMatchedByHalfIncludingItsVerticalPart) {
    engine::Rigidbody* leader = MakeLeader({0, 0, 0});
    leader->SetVelocity({2, -4, 6});
    // At 1 m there is no attraction, which leaves just half of (2, -4, 6).
    FlockAgent* agent = MakeAgent({1, 0, 0});
    ExpectVectorNear(agent->CalculateFlockVelocity(), {1, -2, 3});
}

// Strength is 1.5 / distance and does not fade out at the end: it is still about 0.1 at 14.9 m and
// drops to 0 at 15 m, the limit itself being outside.
TEST_F(FlockTest, RepulsionStrengthIsTheRangeOverTheDistanceWithinTenRanges) {
    struct Case {
        float distance, strength;
    };
    for (const Case c :
         {Case{1.5f, 1.0f}, Case{3.0f, 0.5f}, Case{14.9f, 1.5f / 14.9f}, Case{15.0f, 0.0f}, Case{40.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        // Empties the list, or the agents of earlier cases would add their own push.
        m_flock->ClearAgentList();
        FlockAgent* self = MakeAgent({0, 0, 0});
        MakeAgent({0, 5, c.distance});  // height plays no part
        ExpectVectorNear(m_flock->CumulativeRepulsiveForce(*self), {0, 0, -c.strength});
    }
}

TEST_F(FlockTest, TwoAgentsOneAndAHalfMetresApartPushEachOtherByTwiceTheirPersonalFactor) {
    FlockAgent* left = MakeAgent({0, 0, 0});
    FlockAgent* right = MakeAgent({1.5f, 0, 0});
    // The first frame draws the personal factors. At 1.5 m the strength is 1, times the weighting
    // of 2 gives 2 times the factor, at most 2.5 and so well under the speed limit.
    Step();
    // No leader: only the repulsion acts.
    ExpectVectorNear(VelocityOf(*left), {-2.0f * left->personalSpaceWeighting(), 0, 0});
    ExpectVectorNear(VelocityOf(*right), {2.0f * right->personalSpaceWeighting(), 0, 0});
}

TEST_F(FlockTest, EachFrameSeesWhereTheNeighboursHaveMovedTo) {
    FlockAgent* self = MakeAgent({0, 0, 0});
    FlockAgent* other = MakeAgent({1.5f, 0, 0});
    Step();
    ExpectVectorNear(VelocityOf(*self), {-2.0f * self->personalSpaceWeighting(), 0, 0});
    other->transform().SetPosition({0, 0, -3});
    // Both hold still through the next physics step.
    for (FlockAgent* agent : {self, other}) agent->body()->SetVelocity(Vector3::zero());
    Step();
    // The neighbour is now 3 m behind, so the strength is 1.5 / 3 = 0.5 and the push turns from -x
    // to +z.
    ExpectVectorNear(VelocityOf(*self), {0, 0, 2.0f * 0.5f * self->personalSpaceWeighting()});
}

// No Step runs here, so positions remembered from an earlier query in the same frame must not be
// used again. The last move is the hardest to notice: only the parent's transform is written, yet
// the agent ends at 7.5 m, with a strength of 1.5 / 7.5 = 0.2.
TEST_F(FlockTest, NeighbourMovedWithinTheFrameIsSeenAtItsNewPlace) {
    FlockAgent* self = MakeAgent({0, 0, 0});
    FlockAgent* other = MakeAgent({1.5f, 0, 0});
    ExpectVectorNear(m_flock->CumulativeRepulsiveForce(*self), {-1, 0, 0});
    other->transform().SetPosition({0, 0, 3});
    ExpectVectorNear(m_flock->CumulativeRepulsiveForce(*self), {0, 0, -0.5f});
    engine::GameObject* holder = Create("Holder");
    holder->transform().SetPosition({0, 0, 1});
    other->transform().SetParent(&holder->transform());  // stays at z = 3, 2 m ahead of its parent
    holder->transform().SetPosition({0, 0, 5.5f});       // the parent carries the agent to z = 7.5
    ExpectVectorNear(m_flock->CumulativeRepulsiveForce(*self), {0, 0, -0.2f});
}

// The repulsion as written down, one neighbour after another in double precision: what the flock's
// fast path must agree with. Also the sum of the terms' sizes, the scale of the rounding allowed.
struct ReferencePush {
    // Pushes from opposite sides cancel in x and z but not in size, so size still reflects how
    // much rounding went into a small result.
    double x = 0, z = 0, size = 0;
};

// Walks the whole list for one agent, skipping the agent itself, and sums range / distance along
// the line away from each neighbour.
ReferencePush ReferenceRepulsion(const std::vector<FlockAgent*>& agents, const FlockAgent& from, double range) {
    ReferencePush push;
    const Vector3 at = from.transform().position();
    for (const FlockAgent* other : agents) {
        if (other == &from) continue;
        const Vector3 there = other->transform().position();
        // Converting one side first makes the subtraction run in double, so no float rounding
        // enters the difference.
        const double dx = static_cast<double>(there.x) - at.x;
        const double dz = static_cast<double>(there.z) - at.z;
        const double distance = std::sqrt(dx * dx + dz * dz);
        // Leaves out neighbours at or beyond ten ranges and those on the same spot, where the
        // direction would be a division by zero. The negated comparison also drops a distance that
        // is not a number.
        if (!(distance < 10.0 * range) || distance <= 1e-5) continue;
        const double strength = range / distance;
        push.x -= dx / distance * strength;
        push.z -= dz / distance * strength;
        push.size += strength;
    }
    return push;
}

TEST_F(FlockTest, SeededCrowdPushesAsTheReferenceWithinFloatRounding) {
    // Dense enough that most agents reach hundreds of others, with stacked twins, a height spread
    // that must not count, a parent carrying some agents, and strays beyond every reach.
    engine::Random::InitState(27);
    engine::GameObject* holder = Create("Cell");
    holder->transform().SetPosition({4, 0, -2});
    holder->transform().SetEulerAngles({0, 30, 0});
    std::vector<FlockAgent*> crowd;
    for (int i = 0; i < 333; ++i) {
        const Vector3 at{engine::Random::Range(-20.0f, 20.0f), engine::Random::Range(-3.0f, 3.0f),
                         engine::Random::Range(-25.0f, 15.0f)};
        // Every fiftieth agent is a stray on the x axis, from 500 to 800 and 50 m apart, far
        // beyond the widest reach of 15 m.
        FlockAgent* agent = MakeAgent(i % 50 == 0 ? Vector3{500.0f + i, 0, 0} : at);
        if (i % 7 == 0) agent->transform().SetParent(&holder->transform());
        crowd.push_back(agent);
        if (i % 41 == 0) crowd.push_back(MakeAgent(at + Vector3{0, 1, 0}));  // the same ground spot
    }
    // The reach is ten times the range, so the passes cover 15 m and 4 m. The second changes the
    // range within the same frame, and the manager has to follow it.
    for (const float range : {1.5f, 0.4f}) {
        m_flock->m_repulsiveRange = range;
        for (const FlockAgent* agent : crowd) {
            const ReferencePush expected = ReferenceRepulsion(crowd, *agent, range);
            const Vector3 actual = m_flock->CumulativeRepulsiveForce(*agent);
            // The tolerance grows with the pushes summed, for example about 0.001 for a size of
            // 100. The added 1 leaves a stray with no neighbours a tolerance of 0.00001 instead of
            // zero.
            const double allowed = 1e-5 * (expected.size + 1.0);
            SCOPED_TRACE(testing::Message() << "range " << range << ", agent at " << agent->transform().position().x);
            EXPECT_NEAR(actual.x, expected.x, allowed);
            EXPECT_NEAR(actual.z, expected.z, allowed);
            EXPECT_EQ(actual.y, 0.0f);
        }
    }
    // Within one frame, a parent's turn carries its agents to new places.
    holder->transform().SetEulerAngles({0, 120, 0});
    for (const FlockAgent* agent : crowd) {
        // The manager still has the range from the loop's last pass, so the reference needs the
        // same 0.4f.
        const ReferencePush expected = ReferenceRepulsion(crowd, *agent, 0.4f);
        const Vector3 actual = m_flock->CumulativeRepulsiveForce(*agent);
        EXPECT_NEAR(actual.x, expected.x, 1e-5 * (expected.size + 1.0));
        EXPECT_NEAR(actual.z, expected.z, 1e-5 * (expected.size + 1.0));
    }
}

TEST_F(FlockTest, NeighboursPushAlongTheLineBetweenThemAndAddUp) {
    FlockAgent* self = MakeAgent({0, 0, 0});
    MakeAgent({3, 0, 0});
    MakeAgent({0, 0, -1.5f});
    MakeAgent({3, 0, 4});  // 5 m away: 0.3 along (-0.6, -0.8)
    // The 3 m neighbour gives -0.5 in x, the one 1.5 m behind gives +1 in z, and the one at 5 m
    // adds (-0.18, -0.24), for a total of (-0.68, 0, 0.76).
    ExpectVectorNear(m_flock->CumulativeRepulsiveForce(*self), {-0.5f - 0.18f, 0, 1.0f - 0.24f});
}

// The agents differ only in height, so their ground distance is 0 and there is no direction to
// push in. What remains is the full pull of the leader at 10 m, cut to the speed limit.
TEST_F(FlockTest, AgentsOnTheSameSpotGiveNoPushAndTheVelocityStaysFinite) {
    MakeLeader({0, 0, 10});
    FlockAgent* a = MakeAgent({0, 0, 0});
    FlockAgent* b = MakeAgent({0, 2, 0});
    ExpectVectorNear(m_flock->CumulativeRepulsiveForce(*a), Vector3::zero());
    Step();
    for (const FlockAgent* agent : {a, b}) {
        const Vector3 v = VelocityOf(*agent);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        ExpectVectorNear(v, {0, 0, 10});
    }
}

// The velocity is set to zero in each frame, not merely left alone: the body is given (7, 7, 7)
// before every Step, with a leader far away and a neighbour close by.
TEST_F(FlockTest, AgentThatCannotMoveHoldsStillEveryFrame) {
    engine::Rigidbody* leader = MakeLeader({0, 0, 30});
    FlockAgent* agent = MakeAgent({0, 0, 0});
    MakeAgent({0.5f, 0, 0});
    agent->SetCanMove(false);
    for (int frame = 0; frame < 5; ++frame) {
        leader->SetVelocity({3, 0, 3});
        agent->body()->SetVelocity({7, 7, 7});
        Step();
        ExpectVectorNear(VelocityOf(*agent), Vector3::zero());
    }
    agent->SetCanMove(true);
    Step();
    // Only a lower bound, because the bodies have moved over the frames and the exact push depends
    // on where they are now.
    EXPECT_GT(VelocityOf(*agent).z, 1.0f);
}

// Holding drops the attraction and scales the repulsion by 0.05: 2 * 0.05 = 0.1 times the personal
// factor. Half the leader's (4, 0, 2) gives (2, 0, 1) in both modes, and in normal mode the leader
// 20 m away adds the full 46.8 in z.
TEST_F(FlockTest, HoldingModeCopiesHalfTheLeaderAndKeepsFivePercentOfTheRepulsion) {
    engine::Rigidbody* leader = MakeLeader({0, 0, 20});
    leader->SetVelocity({4, 0, 2});
    FlockAgent* agent = MakeAgent({0, 0, 0});
    MakeAgent({1.5f, 0, 0});
    agent->SetFollowMode(FlockAgent::FollowMode::DONT_MOVE_TOWARDS_LEADER);
    const float personal = agent->personalSpaceWeighting();
    ExpectVectorNear(agent->CalculateFlockVelocity(), {2.0f - 0.1f * personal, 0, 1.0f});
    agent->SetFollowMode(FlockAgent::FollowMode::NORMAL);
    ExpectVectorNear(agent->CalculateFlockVelocity(), {2.0f - 2.0f * personal, 0, 1.0f + 46.8f});
}

TEST_F(FlockTest, SpeedLimitFollowsTheManagersTuning) {
    MakeLeader({0, 0, 100});
    FlockAgent* agent = MakeAgent({0, 0, 0});
    // Changed after the agent was made, so the limit is read from the manager when the velocity is
    // set.
    m_flock->m_maxVelocity = 3.0f;
    Step();
    ExpectVectorNear(VelocityOf(*agent), {0, 0, 3});
}

TEST_F(FlockTest, ClosestAgentIsTheNearestOtherOneAndTheEarliestAmongEquals) {
    FlockAgent* self = MakeAgent({0, 0, 0});
    EXPECT_EQ(m_flock->GetClosestAgent(*self), nullptr) << "alone";
    FlockAgent* far = MakeAgent({0, 0, 6});
    // Both this agent and the next are 3 m away on the ground; the earlier registration decides.
    // The height of 9 would make it lose if it counted.
    FlockAgent* tiedFirst = MakeAgent({3, 9, 0});
    MakeAgent({-3, 0, 0});
    EXPECT_EQ(m_flock->GetClosestAgent(*self), tiedFirst);
    EXPECT_EQ(m_flock->GetClosestAgent(*tiedFirst), self) << "horizontal distance only";
    EXPECT_NE(m_flock->GetClosestAgent(*far), far);
}

TEST_F(FlockTest, ClosestAgentThatCanDoSomethingFiltersAndComparesTheRadiusWithSquaredDistances) {
    FlockAgent* self = MakeAgent({0, 0, 0});
    FlockAgent* nearBusy = MakeAgent({1, 0, 0});
    FlockAgent* free = MakeAgent({0, 0, 3});
    std::vector<const FlockAgent*> asked;
    // Records whom the manager asks before answering, so the test can check the candidates as well
    // as the result.
    const FlockManager::CanAgentDoSomething notBusy = [&](FlockAgent& agent) {
        asked.push_back(&agent);
        return &agent != nearBusy;
    };
    EXPECT_EQ(m_flock->GetClosestAgentThatCanDoSomething(*self, notBusy), free);
    EXPECT_EQ(asked, (std::vector<const FlockAgent*>{nearBusy, free})) << "never asked about itself";
    // The radius argument is compared with the squared distance as it stands. The free agent is 3
    // m away, so the value has to exceed 9; callers who think in metres must pass the square.
    EXPECT_EQ(m_flock->GetClosestAgentThatCanDoSomething(*self, notBusy, 9.0f), nullptr) << "9 is not below 3 squared";
    EXPECT_EQ(m_flock->GetClosestAgentThatCanDoSomething(*self, notBusy, 9.01f), free);
    EXPECT_EQ(m_flock->GetClosestAgentThatCanDoSomething(*self, notBusy, 4.0f), nullptr)
        << "a radius of 4 reaches only 2 m";
    EXPECT_THROW(m_flock->GetClosestAgentThatCanDoSomething(*self, {}), std::invalid_argument);
}

TEST_F(FlockTest, DestroyedAgentsAreSkippedUntilTheListIsCleared) {
    FlockAgent* self = MakeAgent({0, 0, 0});
    FlockAgent* gone = MakeAgent({1.5f, 0, 0});
    // Makes sure the neighbour really pushes first; otherwise the zero after its destruction would
    // prove nothing.
    ASSERT_GT(m_flock->CumulativeRepulsiveForce(*self).sqrMagnitude(), 0.5f);
    engine::DestroyImmediate(&gone->gameObject());
    // The destroyed agent keeps its place in the list, so SizeOfFlock can be larger than the
    // number of living agents.
    EXPECT_EQ(m_flock->SizeOfFlock(), 2);
    ExpectVectorNear(m_flock->CumulativeRepulsiveForce(*self), Vector3::zero());
    EXPECT_EQ(m_flock->GetClosestAgent(*self), nullptr);
}

TEST_F(FlockTest, AgentCreatedWithoutABodyGetsOne) {
    // Unlike MakeBody, this adds no Rigidbody before the agent.
    auto* agent = Create("Bare")->AddComponent<FlockAgent>();
    EXPECT_EQ(agent->body(), agent->GetComponent<engine::Rigidbody>());
}

}  // namespace
