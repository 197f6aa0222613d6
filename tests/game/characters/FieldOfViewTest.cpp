/*
 * Tests a guard's vision cone in its two roles, searching and drawing. The sight tests place a
 * player, a prisoner and a wall, let the search delay pass, and check which target reaches the
 * guard and how many attack notifications go out. The drawing tests read back the fan mesh: the
 * eye first, then the ray ends by increasing angle, with extra pairs of points at the edges of
 * obstacles. The redraw tests change one thing around a resting cone and look at the mesh one
 * frame later.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"
#include "game/characters/GuardFixture.h"

namespace {

using guard_testing::ConeSettings;
using guard_testing::GuardFixture;
using guard_testing::TestGuard;
using guard_testing::TestCone;
using guard_testing::TestPlayer;

enum class Seen { Nothing, Player, Prisoner };

// Without a value in prisoner none is created, and prisonerFreed then has no effect. The
// notifications are counted per event, so one search that names the guard twice gives 2.
struct SightCase {
    const char* name;
    engine::Vector3 player;
    std::optional<engine::Vector3> prisoner;
    bool prisonerFreed;
    bool wall;
    Seen seen;
    std::size_t notifications;
};

class ConeSightTest : public GuardFixture, public ::testing::WithParamInterface<SightCase> {};

// The cone's eye is at (0, 1, 0) looking along +z with a 90 degree cone.
TEST_P(ConeSightTest, HandsWhatItSeesToItsGuardAfterTheDelay) {
    const SightCase& c = GetParam();
    TestPlayer* player = MakePlayer(c.player);
    // The player has to exist first, because a freed prisoner is added to the registered player's
    // list.
    Character* prisoner = c.prisoner ? MakePrisoner(*c.prisoner, c.prisonerFreed) : nullptr;
    if (c.wall) MakeWall({0, 1, 2.5f}, {4, 4, 0.5f});
    TestGuard* guard = MakeGuard({0, 0, 0});

    // 0.15 s falls short of the 0.2 s delay. The 0.25 s reached below is past it but short of a
    // second search at 0.4 s, so the counts belong to one search.
    StepSeconds(0.15f);
    EXPECT_EQ(guard->PrisonerTarget(), nullptr) << "no search before m_delayTime";
    EXPECT_TRUE(m_attacks.guards.empty());
    StepSeconds(0.1f);

    Character* expected = c.seen == Seen::Player     ? static_cast<Character*>(player)
                          : c.seen == Seen::Prisoner ? prisoner
                                                     : nullptr;
    // PrisonerTarget also holds the player, when there is no freed prisoner to go for instead.
    EXPECT_EQ(guard->PrisonerTarget(), expected);
    ASSERT_EQ(m_attacks.guards.size(), c.notifications);
    for (Character* attacker : m_attacks.guards) EXPECT_EQ(attacker, guard);
    EXPECT_EQ(guard->IsState(Guard::States::ATTACK), c.seen != Seen::Nothing);
}

// Half the angle is 45 degrees and the limit is exclusive: x 4.9 at z 5 lies at 44.4 degrees and
// is seen, x 5 at z 5 lies at exactly 45 and is not. The wall covers z 2.25 to 2.75, in front of
// the player at 5. An unfreed prisoner is no target here but still hides the player behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConeSightTest,
    ::testing::Values(
        SightCase{"StraightAhead", {0, 1, 5}, std::nullopt, false, false, Seen::Player, 1},
        SightCase{"JustInsideHalfTheAngle", {4.9f, 1, 5}, std::nullopt, false, false, Seen::Player, 1},
        SightCase{"ExactlyHalfTheAngle", {5, 1, 5}, std::nullopt, false, false, Seen::Nothing, 0},
        SightCase{"BehindAWall", {0, 1, 5}, std::nullopt, false, true, Seen::Nothing, 0},
        SightCase{"UnfreedPrisonerInPlainView", {0, 1, -5}, engine::Vector3{0, 1, 5}, false, false, Seen::Nothing, 0},
        SightCase{
            "UnfreedPrisonerInFrontOfThePlayer", {0, 1, 6}, engine::Vector3{0, 1, 3}, false, false, Seen::Nothing, 0},
        // Both the player's and the prisoner's test stop at the prisoner.
        SightCase{
            "FreedPrisonerInFrontOfThePlayer", {0, 1, 6}, engine::Vector3{0, 1, 3}, true, false, Seen::Prisoner, 2},
        // Seeing the player sends the guard after the player's freed prisoner.
        SightCase{
            "PlayerWithAFreedPrisonerOutOfView", {0, 1, 5}, engine::Vector3{0, 1, -5}, true, false, Seen::Prisoner, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuardFixture, AConeSearchesAgainEveryDelayUntilItsGuardAttacks) {
    TestPlayer* player = MakePlayer({0, 1, 5});
    TestGuard* guard = MakeGuard({0, 0, 0});
    StepSeconds(0.25f);
    ASSERT_EQ(m_attacks.guards.size(), 1u);
    EXPECT_EQ(guard->PrisonerTarget(), player);
    // A second has room for several more searches at 0.2 s each, so a count that stays at 1 shows
    // that they have stopped.
    StepSeconds(1.0f);
    EXPECT_EQ(m_attacks.guards.size(), 1u) << "the attacking guard's cone is off and searches no more";
}

class ConeDrawingTest : public GuardFixture {
protected:
    // The cone keeps the default 90 degrees and 10 m, with its eye 1 m above the position. The
    // rotation is set before the step, so the mesh of the returned cone already shows the yaw.
    FieldOfView* DrawingCone(float yaw, int iterations = 4, const engine::Vector3& position = {0, 0, 0}) {
        ConeSettings settings;
        settings.canDraw = true;
        settings.edgeDstThreshold = 2.0f;
        settings.edgeResolveIterations = iterations;
        TestGuard* guard = MakeGuard(position, nullptr, {settings});
        guard->transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        Step();
        return guard->GetComponentInChildren<FieldOfView>();
    }

    // The world yaw of a view point of the mesh, seen from the eye.
    static float YawOf(const FieldOfView& cone, const engine::Vector3& local) {
        // Subtracting the eye leaves only a direction. Measured with atan2(x, z) it runs from +z
        // towards +x, as yaw does: x 1 and z 1 give 45 degrees.
        const engine::Vector3 world = cone.transform().TransformPoint(local) - cone.transform().position();
        return std::atan2(world.x, world.z) * engine::Mathf::Rad2Deg;
    }
};

TEST_F(ConeDrawingTest, NinetyDegreesAtATenthOfARayPerDegreeGivesTenRaysAndNineTriangles) {
    MakePlayer({0, 1, 5});  // characters never cut the drawn cone
    // Far apart, so that neither guard's rays reach the other.
    for (float yaw : {0.0f, 90.0f}) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        // The yaw doubles as the x position, which puts the guards 90 m apart with a reach of 10 m
        // each.
        FieldOfView* cone = DrawingCone(yaw, 4, {yaw, 0, 0});
        const engine::Mesh& mesh = *cone->mesh();
        // 90 * 0.1 = 9 steps need 10 rays, one at each end; the eye makes 11 vertices.
        ASSERT_EQ(mesh.vertexCount(), 11u);
        EXPECT_EQ(mesh.vertices()[0], engine::Vector3::zero());
        for (std::size_t k = 1; k <= 10; ++k) {
            // Local space: the same fan whichever way the guard faces.
            const float angle = (-45.0f + 10.0f * static_cast<float>(k - 1)) * engine::Mathf::Deg2Rad;
            const engine::Vector3 expected{10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle)};
            EXPECT_LT(engine::Vector3::Distance(mesh.vertices()[k], expected), 1e-3f) << "vertex " << k;
        }
        std::vector<int> fan;
        // All triangles share the eye, from {0, 1, 2} to {0, 9, 10}, which makes 27 indices.
        for (int k = 1; k <= 9; ++k) fan.insert(fan.end(), {0, k, k + 1});
        EXPECT_EQ(mesh.triangles(), fan);
        // Clockwise seen from above: the normals point up.
        EXPECT_GT(mesh.normals()[1].y, 0.99f);
    }
}

TEST_F(ConeDrawingTest, EachCornerOfAPillarAddsTwoPointsWithinOneBisectionStepOfItsSilhouette) {
    // The pillar spans x 1..1.9 and z 3..4; the eye is at the origin, at the pillar's mid-height.
    MakeWall({1.45f, 1, 3.5f}, {0.9f, 4, 1});
    FieldOfView* cone = DrawingCone(0.0f);
    const engine::Mesh& mesh = *cone->mesh();
    // The 14 outer points span 13 triangles. The pillar's front-left corner at 18.4 degrees adds
    // no points: the rays at 15 and 25 both hit the pillar, 3.86 m and 3.31 m away, a jump well
    // below the 2 m threshold set in DrawingCone.
    ASSERT_EQ(mesh.vertexCount(), 1u + 10u + 4u);
    EXPECT_EQ(mesh.triangles().size(), 3u * 13u);

    // Neighbouring rays are 10 degrees apart, and four halvings narrow that to 0.625 degrees.
    const float bisectionStep = 10.0f / 16.0f;
    // Seen from the eye the pillar's outline runs from its back-left to its front-right corner.
    const float leftCorner = std::atan2(1.0f, 4.0f) * engine::Mathf::Rad2Deg;
    // The left corner lies at about 14.0 degrees, between the rays at 5 and 15, and the right one
    // at about 32.3, between 25 and 35.
    const float rightCorner = std::atan2(1.9f, 3.0f) * engine::Mathf::Rad2Deg;
    // View points: rays at -45..5, the left edge's pair, rays at 15 and 25, the right edge's pair, 35, 45.
    const std::vector<engine::Vector3>& v = mesh.vertices();
    const float a1 = YawOf(*cone, v[7]), b1 = YawOf(*cone, v[8]);
    EXPECT_LE(a1, leftCorner);
    EXPECT_GE(a1, leftCorner - bisectionStep);
    EXPECT_GE(b1, leftCorner);
    EXPECT_LE(b1, leftCorner + bisectionStep);
    EXPECT_NEAR(v[7].magnitude(), 10.0f, 1e-3f) << "the near side of the left edge passes the pillar";
    EXPECT_NEAR(v[8].x, 1.0f, 1e-3f) << "the far side of the left edge lies on the pillar's side";
    EXPECT_NEAR(v[10].z, 3.0f, 1e-3f) << "the ray at 25 degrees hits the pillar's front";
    const float a2 = YawOf(*cone, v[11]), b2 = YawOf(*cone, v[12]);
    EXPECT_NEAR(v[11].z, 3.0f, 1e-3f) << "the near side of the right edge lies on the pillar's front";
    EXPECT_NEAR(v[12].magnitude(), 10.0f, 1e-3f);
    EXPECT_LE(a2, rightCorner);
    EXPECT_GE(a2, rightCorner - bisectionStep);
    EXPECT_GE(b2, rightCorner);
    EXPECT_LE(b2, rightCorner + bisectionStep);
    // Starts at 2 because vertex 0 is the eye itself and has no direction to compare.
    for (std::size_t k = 2; k < v.size(); ++k)
        EXPECT_GT(YawOf(*cone, v[k]), YawOf(*cone, v[k - 1])) << "view points run by increasing angle";
}

TEST_F(ConeDrawingTest, WithoutBisectionStepsAnEdgeAddsNoPoints) {
    MakeWall({1.45f, 1, 3.5f}, {0.9f, 4, 1});
    FieldOfView* cone = DrawingCone(0.0f, 0);
    EXPECT_EQ(cone->mesh()->vertexCount(), 11u);
}

// A cone that stands still keeps its mesh while nothing around it changes; every change it can
// see must show in the next frame's mesh.
struct RedrawCase {
    const char* name;
    std::function<void(engine::GameObject& guard, TestCone& cone, engine::GameObject& wall)> change;
    float aheadAfter;  // how far the cone reaches ahead after the change
};

class ConeRedrawTest : public ConeDrawingTest, public ::testing::WithParamInterface<RedrawCase> {
protected:
    // How far ahead, in the cone's own space, the rays either side of straight ahead (at 5 degrees) end.
    static float Ahead(const FieldOfView& cone) {
        float nearest = INFINITY;
        for (const engine::Vector3& v : cone.mesh()->vertices()) {
            // The eye has to be skipped: atan2(0, 0) is 0, so it would pass as straight ahead with
            // a distance of 0. The limit of 6 degrees keeps the rays at -5 and 5 and drops those
            // at 15.
            if (v != engine::Vector3::zero() && std::fabs(std::atan2(v.x, v.z)) * engine::Mathf::Rad2Deg < 6.0f)
                nearest = std::min(nearest, v.z);
        }
        return nearest;
    }
};

// A ray at 5 degrees that meets nothing within the reach of 10 m ends this far ahead.
constexpr float kOpen = 9.962f;

TEST_P(ConeRedrawTest, TheNextFrameShowsAChangeAroundAStillCone) {
    // The near face lies at 6 - 0.25 = 5.75, the distance expected before the change.
    engine::GameObject* wall = MakeWall({0, 1, 6}, {4, 4, 0.5f});
    auto* cone = static_cast<TestCone*>(DrawingCone(0.0f));
    engine::GameObject& guard = cone->transform().parent()->gameObject();
    EXPECT_NEAR(Ahead(*cone), 5.75f, 1e-3f);
    Step();
    // Copied, so that a later redraw cannot alter the vertices it is compared with.
    const std::vector<engine::Vector3> still = cone->mesh()->vertices();
    EXPECT_NEAR(Ahead(*cone), 5.75f, 1e-3f);

    GetParam().change(guard, *cone, *wall);
    Step();
    EXPECT_NEAR(Ahead(*cone), GetParam().aheadAfter, 1e-3f);
    // 5.75 doubles as the mark of the case without a change, where the whole mesh must stay the
    // same and not just its reach ahead.
    if (GetParam().aheadAfter == 5.75f) {
        EXPECT_EQ(cone->mesh()->vertices(), still);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConeRedrawTest,
    ::testing::Values(
        RedrawCase{"NothingChanges", [](engine::GameObject&, TestCone&, engine::GameObject&) {}, 5.75f},
        RedrawCase{"TheWallMovesNearer",
                   [](engine::GameObject&, TestCone&, engine::GameObject& wall) {
                       wall.transform().SetPosition({0, 1, 3});
                   },
                   2.75f},
        RedrawCase{"TheWallGrowsInPlace",
                   [](engine::GameObject&, TestCone&, engine::GameObject& wall) {
                       // The wall's transform stays as it is and only the collider grows; its near
                       // face comes forward to 6 - 1 = 5.
                       wall.GetComponent<engine::BoxCollider>()->SetSize({4, 4, 2});
                   },
                   5.0f},
        RedrawCase{"TheWallIsTaggedAsACharacter",
                   [](engine::GameObject&, TestCone&, engine::GameObject& wall) {
                       // Nothing moves here. Characters do not cut the drawn cone, so the rays
                       // pass through and end at 10 * cos(5 degrees) = 9.962 ahead.
                       wall.SetTag(FieldOfView::PRISONER_TAG);
                   },
                   kOpen},
        RedrawCase{"TheWallIsSwitchedOff",
                   [](engine::GameObject&, TestCone&, engine::GameObject& wall) { wall.SetActive(false); }, kOpen},
        RedrawCase{"TheGuardStepsBack",
                   [](engine::GameObject& guard, TestCone&, engine::GameObject&) {
                       // The cone is the guard's child and moves back with it: 5.75 + 1 = 6.75.
                       guard.transform().SetPosition({0, 0, -1});
                   },
                   6.75f},
        RedrawCase{"TheGuardTurnsAway",
                   [](engine::GameObject& guard, TestCone&, engine::GameObject&) {
                       guard.transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
                   },
                   kOpen},
        RedrawCase{"TheConeTurnsOnItsGuard",
                   [](engine::GameObject&, TestCone& cone, engine::GameObject&) {
                       // Only the cone's local rotation changes; the guard's own transform stays
                       // still.
                       cone.transform().SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
                   },
                   kOpen},
        RedrawCase{"TheConeRisesOverTheWall",
                   [](engine::GameObject&, TestCone& cone, engine::GameObject&) {
                       // The wall's top is at 1 + 2 = 3 m, so an eye at 3.5 m looks over it.
                       cone.transform().SetLocalPosition({0, 3.5f, 0});
                   },
                   kOpen},
        RedrawCase{"TheConeReachesLess",
                   [](engine::GameObject&, TestCone& cone, engine::GameObject&) { cone.m_viewRadius = 4.0f; }, 3.985f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConeRedrawTest, AStillConeDrawsAgainWhenItsSettingsChange) {
    MakeWall({0, 1, 6}, {4, 4, 0.5f});
    auto* cone = static_cast<TestCone*>(DrawingCone(0.0f));
    // Ten rays and the two points of each of the wall's edges.
    EXPECT_EQ(cone->mesh()->vertexCount(), 1u + 10u + 4u);
    // 90 * 0.2 = 18 steps make 19 rays, 5 degrees apart; the wall's two edges still add two points
    // each.
    cone->m_meshResolution = 0.2f;
    Step();
    EXPECT_EQ(cone->mesh()->vertexCount(), 1u + 19u + 4u);
    cone->m_edgeResolveIterations = 0;
    Step();
    EXPECT_EQ(cone->mesh()->vertexCount(), 1u + 19u);
}

}  // namespace
