/*
 * Checks the components that make splines and movements visible: SplineDrawer fills a line with
 * sampled points, SplinePlacer spawns copies along the curve, and PatternDrawer draws the path of
 * position movements. Each test sets its components up first and then steps a frame, in which they
 * do their work. Most expected numbers come from the fresh spline, a straight curve from x = 1 to
 * x = 4, where x = 1 + 3t.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "framework/gameplay/splines/PatternDrawer.h"
#include "framework/gameplay/splines/PatternMovement.h"
#include "framework/gameplay/splines/Spline.h"
#include "framework/gameplay/splines/SplineDrawer.h"
#include "framework/gameplay/splines/SplinePlacer.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Vector3;
using namespace PXGameplay;

// Comparing each axis by itself makes a failure name the one that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using SplineDrawingTest = testing_support::HeadlessTest;

TEST_F(SplineDrawingTest, DrawerSamplesAccuracyPlusOnePoints) {
    auto* spline = Create("Spline")->AddComponent<Spline>();
    auto* drawer = Create("Drawer")->AddComponent<SplineDrawer>();
    drawer->SetSpline(spline);
    Step();
    const engine::LineRenderer* line = drawer->LineRender();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->gameObject().name(), "LineRender");
    EXPECT_EQ(line->transform().parent(), &drawer->transform());
    // An accuracy of 100 gives 100 intervals, and both ends are sampled. Point 50 is therefore t =
    // 0.5, at x = 2.5.
    ASSERT_EQ(line->positionCount(), 101u);
    ExpectNear(line->positions().front(), {1, 0, 0});
    ExpectNear(line->positions()[50], {2.5f, 0, 0});
    ExpectNear(line->positions().back(), {4, 0, 0});
}

TEST_F(SplineDrawingTest, DrawerRefillsAfterPhysicsStepsOnlyWhenRealtime) {
    auto* spline = Create("Spline")->AddComponent<Spline>();
    auto* drawer = Create("Drawer")->AddComponent<SplineDrawer>();
    drawer->SetSpline(spline);
    drawer->SetAccuracy(2.5f);
    Step();
    // A fractional accuracy of 2.5 gives three points; rounding it up before adding one would give
    // four.
    ASSERT_EQ(drawer->LineRender()->positionCount(), 3u);
    spline->transform().SetPosition({0, 5, 0});
    StepPhysics(1);
    // The spline has moved, but without realtime updates the line keeps its old points.
    ExpectNear(drawer->LineRender()->positions().front(), {1, 0, 0});
    drawer->SetUpdateInRealtime(true);
    StepPhysics(1);
    // Moving the object leaves the spline's own points unchanged, so y = 5 shows that the line is
    // drawn from world positions.
    ExpectNear(drawer->LineRender()->positions().front(), {1, 5, 0});
}

TEST_F(SplineDrawingTest, DrawerAndPlacerWithoutSplineLogAndDoNothing) {
    engine::LogCapture log(true);
    auto* drawer = Create("Drawer")->AddComponent<SplineDrawer>();
    auto* placer = Create("Placer")->AddComponent<SplinePlacer>();
    Step();
    // One error from each component. Neither leaves a half-built child object behind.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Spline is null"));
    EXPECT_EQ(drawer->LineRender(), nullptr);
    EXPECT_EQ(drawer->transform().childCount(), 0u);
    EXPECT_EQ(placer->transform().childCount(), 0u);

    auto* placerWithSpline = Create("Placer")->AddComponent<SplinePlacer>();
    placerWithSpline->SetSpline(Create("Spline")->AddComponent<Spline>());
    // Clearing the log leaves only messages from the next frame, where the new placer has a spline
    // but no object to spawn.
    log.Clear();
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Object to spawn on spline is null"));
    EXPECT_EQ(placerWithSpline->transform().childCount(), 0u);
}

TEST_F(SplineDrawingTest, PlacerSpawnsDensityCopiesAlongTheSpline) {
    auto* spline = Create("Spline")->AddComponent<Spline>();
    engine::GameObject* prop = Create("Prop");
    auto* placer = Create("Placer")->AddComponent<SplinePlacer>();
    placer->SetSpline(spline);
    placer->SetObjectToSpawn(prop);
    Step();
    ASSERT_EQ(placer->transform().childCount(), 3u);
    ExpectNear(placer->transform().GetChild(0).position(), spline->GetPoint(0.0f));
    // With the default density of 3 the copies stand at t = 0, 1/3 and 2/3, so the end of the
    // spline stays empty. The second is at x = 1 + 3 * 1/3 = 2.
    ExpectNear(placer->transform().GetChild(1).position(), spline->GetPoint(1.0f / 3.0f));
    ExpectNear(placer->transform().GetChild(2).position(), spline->GetPoint(2.0f / 3.0f));
    ExpectNear(placer->transform().GetChild(1).position(), {2, 0, 0});
}

TEST_F(SplineDrawingTest, PlacerRoundsDensityUpAndCanFaceTheSpline) {
    auto* spline = Create("Spline")->AddComponent<Spline>();
    auto* placer = Create("Placer")->AddComponent<SplinePlacer>();
    placer->SetSpline(spline);
    placer->SetObjectToSpawn(Create("Prop"));
    placer->SetDensity(2.5f);
    placer->SetFaceDirection(true);
    Step();
    ASSERT_EQ(placer->transform().childCount(), 3u);
    // Only the number of copies is rounded up, from 2.5 to 3. The spacing stays 1 / 2.5 = 0.4, so
    // the third copy is at t = 0.8, x = 3.4.
    ExpectNear(placer->transform().GetChild(2).position(), {1 + 3 * 0.8f, 0, 0});
    ExpectNear(placer->transform().GetChild(0).forward(), {1, 0, 0});
}

TEST_F(SplineDrawingTest, PatternDrawerDrawsPositionMovementsOnly) {
    engine::GameObject* object = Create("Patterned");
    // Kept inactive so that both movements are fully configured before the drawer runs.
    object->SetActive(false);
    auto* slide = object->AddComponent<PatternMovement>();
    slide->SetPatternType(PatternMovement::TYPE::POSITION);
    slide->SetPositionInitial({0, 0, 0});
    slide->SetPositionEnd({0, 0, 4});
    object->AddComponent<PatternMovement>()->SetPatternType(PatternMovement::TYPE::ROTATION);
    object->AddComponent<PatternDrawer>();
    object->SetActive(true);
    Step();
    // Only the position movement gets a child with a line; the rotation has no path to draw.
    ASSERT_EQ(object->transform().childCount(), 1u);
    const auto* line = object->transform().GetChild(0).gameObject().GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    // A slide is straight, so its initial and end positions are enough.
    ASSERT_EQ(line->positionCount(), 2u);
    ExpectNear(line->positions()[1], {0, 0, 4});
}

}  // namespace
