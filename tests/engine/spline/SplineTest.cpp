/*
 * Checks splines in three layers: SplineCurve on bare point lists, SplinePath gathering its points
 * from child objects, and SplineController carrying an object along a path as the headless world
 * is stepped. The plain tests compare points, lengths and segment indices. The fixture tests build
 * a path and a carried object, advance game time, and compare the position with speed times time,
 * folded or wrapped at the path's ends. The last test reads the same components from JSON and runs
 * them on an instantiated copy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/packages/spline/SplineControlPoint.h"
#include "engine/packages/spline/SplineController.h"
#include "engine/packages/spline/SplineCurve.h"
#include "engine/packages/spline/SplinePath.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::SplineClampMode;
using engine::SplineController;
using engine::SplineCurve;
using engine::SplineDirection;
using engine::SplinePath;
using engine::Vector3;

// Compared axis by axis, so a failure names the axis that is off and still prints the whole
// vector.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << actual;
}

// Closing adds a segment from the last point back to the first, so four points give four segments
// instead of three.
TEST(SplineCurveTest, PassesThroughEveryControlPoint) {
    const std::vector<Vector3> points{{0, 0, 0}, {4, 0, 3}, {4, 0, 9}, {-2, 1, 12}};
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const SplineCurve curve(points, closed);
        EXPECT_EQ(curve.segmentCount(), closed ? 4u : 3u);
        for (std::size_t i = 0; i < points.size(); ++i) {
            ExpectNear(curve.PointAtDistance(curve.DistanceOfPoint(i)), points[i]);
            // An open curve has one segment fewer than points: its last point, index 3 here,
            // starts no segment and can't be evaluated this way.
            if (i < curve.segmentCount()) ExpectNear(curve.Evaluate(i, 0.0f), points[i]);
        }
        // The full length of a closed curve ends where it began, that of an open one at its last
        // point.
        ExpectNear(curve.PointAtDistance(curve.length()), closed ? points.front() : points.back());
    }
}

TEST(SplineCurveTest, CollinearPointsGiveAStraightPathMeasuredInMetres) {
    const SplineCurve curve({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}}, false);
    // Within millimetres: the arc length is measured from samples.
    EXPECT_NEAR(curve.length(), 30.0f, 1e-3f);
    // The segments are 10 m and 20 m long, so distance and curve parameter don't run at one rate:
    // 22 m is 12 m, or 0.6, into the second segment.
    ExpectNear(curve.PointAtDistance(7.5f), {7.5f, 0, 0}, 5e-3f);
    ExpectNear(curve.PointAtDistance(22.0f), {22.0f, 0, 0}, 5e-3f);
    // The join lies at 10 m; the two queries stay 0.1 m to either side because the measured length
    // is not exact.
    EXPECT_EQ(curve.SegmentAtDistance(9.9f), 0u);
    EXPECT_EQ(curve.SegmentAtDistance(10.1f), 1u);
    // The nearest point on the x axis to (13, 5, 0) is (13, 0, 0), hence 13 m along; the 5 m of
    // height don't count.
    EXPECT_NEAR(curve.ClosestDistance({13, 5, 0}), 13.0f, 1e-2f);
    // A distance before the start is held at the first point rather than extrapolated.
    ExpectNear(curve.PointAtDistance(-5.0f), {0, 0, 0});
}

// Both curves ask to be closed, which must not make a segment from a lone point back to itself.
// With a single point, whatever distance is asked for gives that point.
TEST(SplineCurveTest, TooFewPointsMakeNoSegments) {
    EXPECT_EQ(SplineCurve({}, true).segmentCount(), 0u);
    const SplineCurve single({{1, 2, 3}}, true);
    EXPECT_EQ(single.segmentCount(), 0u);
    EXPECT_EQ(single.length(), 0.0f);
    ExpectNear(single.PointAtDistance(4.0f), {1, 2, 3});
}

// The first two points coincide, so their segment has no length. Dividing by that length would
// give NaN or infinity, which the finite check would catch. Only the second segment adds to the
// total of 5 m.
TEST(SplineCurveTest, CoincidentPointsStayFinite) {
    const SplineCurve curve({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}}, false);
    const Vector3 p = curve.PointAtDistance(2.5f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(curve.length(), 5.0f, 1e-2f);
}

// A path object with one child control point per position.
class SplineTest : public testing_support::HeadlessTest {
protected:
    // Points are created in list order as children of the path object, so child index i holds
    // positions[i] until a test reorders them. The closed flag is set before there are points, so
    // the path has to take account of children that arrive later.
    SplinePath* MakePath(const std::vector<Vector3>& positions, bool closed) {
        engine::GameObject* root = Create("Path");
        auto* path = root->AddComponent<SplinePath>();
        path->SetClosed(closed);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            engine::GameObject* point = Create("Point" + std::to_string(i), root);
            point->transform().SetPosition(positions[i]);
            point->AddComponent<engine::SplineControlPoint>();
        }
        return path;
    }

    // The object is placed before it is given the path, because a controller joins its path at the
    // point nearest to where the object stands. The default start is the origin, the first point
    // of the paths that most tests here build.
    SplineController* MakeCarried(SplinePath* path, float speed, SplineClampMode mode, Vector3 start = {}) {
        engine::GameObject* carried = Create("Carried");
        carried->transform().SetPosition(start);
        auto* controller = carried->AddComponent<SplineController>();
        controller->SetSpline(path);
        controller->SetFollowSpeed(speed);
        controller->SetClampMode(mode);
        return controller;
    }
};

TEST_F(SplineTest, ControlPointsFollowHierarchyOrderAndSkipInactiveOnes) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 50, 0}, {20, 0, 0}, {30, 0, 0}}, false);
    auto& root = path->transform();
    // Held by reference because the reordering below shifts the indices: afterwards child 1 is
    // Point0, no longer the detour.
    engine::GameObject& detour = root.GetChild(1).gameObject();
    detour.SetActive(false);
    root.GetChild(3).SetSiblingIndex(0);  // Point3 now comes first.

    // The children now run Point3, Point0, Point1, Point2; with Point1 inactive, x reads 30, 0,
    // 20.
    std::vector<Vector3> positions = path->ControlPointPositions();
    ASSERT_EQ(positions.size(), 3u);
    ExpectNear(positions[0], {30, 0, 0});
    ExpectNear(positions[1], {0, 0, 0});
    ExpectNear(positions[2], {20, 0, 0});

    // A point nested below an inactive object is left out too; one nested below an active one counts.
    engine::GameObject* nested = Create("Nested", &detour);
    nested->AddComponent<engine::SplineControlPoint>();
    EXPECT_EQ(path->ControlPoints().size(), 3u);
    detour.SetActive(true);
    // The four original points and the nested one, which was hidden only by its inactive parent.
    EXPECT_EQ(path->ControlPoints().size(), 5u);
}

// The curve is asked for again after each change without a step in between, so it must reflect a
// moved child, an added point and the closed flag at once.
TEST_F(SplineTest, CurveFollowsMovedAddedAndClosedPoints) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}}, false);
    EXPECT_NEAR(path->Curve().length(), 10.0f, 1e-3f);
    path->transform().GetChild(1).SetPosition({20, 0, 0});
    EXPECT_NEAR(path->Curve().length(), 20.0f, 1e-3f);
    Create("Point2", &path->gameObject())
        ->AddComponent<engine::SplineControlPoint>()
        ->transform()
        .SetPosition({20, 0, 5});
    EXPECT_EQ(path->Curve().pointCount(), 3u);
    const float open = path->Curve().length();
    path->SetClosed(true);
    EXPECT_EQ(path->Curve().segmentCount(), 3u);
    // The closing segment runs from (20, 0, 5) back to the origin, 20.6 m in a straight line, so
    // closing must add more than 20 m.
    EXPECT_GT(path->Curve().length(), open + 20.0f);
}

TEST_F(SplineTest, InactivePointsAreLeftOutOfTheTravelledPath) {
    // With the detour point off, the path is the straight line along x.
    SplinePath* path = MakePath({{0, 0, 0}, {10, 50, 0}, {20, 0, 0}}, false);
    path->transform().GetChild(1).gameObject().SetActive(false);
    SplineController* controller = MakeCarried(path, 5.0f, SplineClampMode::PingPong);
    StepSeconds(1.0f);
    // 5 m/s for one second. Had the detour counted, the object would have left the x axis on its
    // way up to y = 50.
    ExpectNear(controller->transform().position(), {5, 0, 0}, 1e-2f);
}

TEST_F(SplineTest, LoopOnAClosedPathWrapsAroundToTheStart) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    // Taken once, so that the speed and the expected position below come from the same measured
    // length.
    const SplineCurve curve = path->Curve();
    // Half a lap per second: after 2.5 s the object is a quarter of the way round its second lap.
    SplineController* controller = MakeCarried(path, curve.length() / 2.0f, SplineClampMode::Loop);
    StepSeconds(2.5f);
    EXPECT_NEAR(controller->percent(), 0.25f, 1e-3f);
    EXPECT_EQ(controller->direction(), SplineDirection::Forward);
    ExpectNear(controller->transform().position(), curve.PointAtDistance(curve.length() * 0.25f), 1e-2f);
    // By the square's symmetry a quarter of the lap ends at its second corner, where segment 1
    // begins.
    EXPECT_EQ(controller->currentSegment(), 1u);
}

// Distance travelled is folded at both ends of the 30 m path, and each fold flips the direction.
// Move takes seconds, not metres, so 7 at 10 m/s is 70 m and needs two folds within a single call.
TEST_F(SplineTest, PingPongOnAnOpenPathTurnsRoundAtEachEnd) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, false);
    SplineController* controller = MakeCarried(path, 10.0f, SplineClampMode::PingPong);

    StepSeconds(4.0f);  // 30 m out, 10 m back
    ExpectNear(controller->transform().position(), {20, 0, 0}, 1e-2f);
    EXPECT_EQ(controller->direction(), SplineDirection::Backward);
    // 20 m is the join of segments 1 and 2; on the way back the object is counted in segment 1.
    EXPECT_EQ(controller->currentSegment(), 1u);

    StepSeconds(2.5f);  // 20 m back to the start, 5 m out again
    ExpectNear(controller->transform().position(), {5, 0, 0}, 1e-2f);
    EXPECT_EQ(controller->direction(), SplineDirection::Forward);

    // One huge step folds back in one go.
    controller->Move(7.0f);  // 70 m from 5 m outward: 25 out, 30 back, 15 out
    ExpectNear(controller->transform().position(), {15, 0, 0}, 1e-2f);
    EXPECT_EQ(controller->direction(), SplineDirection::Forward);
}

TEST_F(SplineTest, LoopOnAnOpenPathStartsOverFromTheFirstPoint) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}}, false);
    SplineController* controller = MakeCarried(path, 4.0f, SplineClampMode::Loop);
    StepSeconds(3.0f);  // 12 m on a 10 m path
    // 12 m less one length of 10 m leaves 2 m: the object jumps to the first point instead of
    // riding back.
    ExpectNear(controller->transform().position(), {2, 0, 0}, 1e-2f);
}

TEST_F(SplineTest, ObjectStaysWhenNotPlayingWithoutPathOrAtZeroSpeed) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}}, false);
    SplineController* controller = MakeCarried(path, 0.0f, SplineClampMode::Loop, {3, 0, 0});
    Step();
    // Recorded after one step, so whatever the first update does is already included. The version
    // grows with each change to the transform, so an equal version shows that nothing was written,
    // which an unchanged position alone would not.
    const auto version = controller->transform().version();
    StepSeconds(1.0f);
    ExpectNear(controller->transform().position(), {3, 0, 0});
    EXPECT_EQ(controller->transform().version(), version) << "a resting object is not touched";

    controller->SetFollowSpeed(2.0f);
    controller->Pause();
    StepSeconds(1.0f);
    ExpectNear(controller->transform().position(), {3, 0, 0});

    controller->Play();
    StepSeconds(1.0f);
    // Goes on from x = 3 at 2 m/s; the paused second is not made up for.
    ExpectNear(controller->transform().position(), {5, 0, 0}, 1e-2f);

    // Without a path the controller leaves the object wherever others put it, and its progress
    // reads zero.
    controller->SetSpline(nullptr);
    controller->transform().SetPosition({40, 1, 1});
    StepSeconds(1.0f);
    ExpectNear(controller->transform().position(), {40, 1, 1});
    EXPECT_EQ(controller->percent(), 0.0f);
}

TEST_F(SplineTest, PathHandedBackStartsFromTheNearestPointHeadingForward) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false);
    SplineController* controller = MakeCarried(path, 10.0f, SplineClampMode::PingPong);
    StepSeconds(2.5f);  // out to the end and 5 m back
    EXPECT_EQ(controller->direction(), SplineDirection::Backward);

    controller->SetSpline(nullptr);
    controller->transform().SetPosition({6, 3, 0});
    controller->SetSpline(path);
    EXPECT_EQ(controller->direction(), SplineDirection::Forward);
    StepSeconds(0.5f);
    // The nearest point to (6, 3, 0) is 6 m along, and half a second forward adds 5 m. Keeping the
    // old direction would end at x = 1, and keeping the old distance of 15 m would end at x = 20.
    ExpectNear(controller->transform().position(), {11, 0, 0}, 2e-2f);
}

TEST_F(SplineTest, DestroyedPathStopsTheController) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}}, false);
    SplineController* controller = MakeCarried(path, 1.0f, SplineClampMode::Loop);
    Step();
    engine::Destroy(&path->gameObject());
    Step();
    // Taken a step after the destruction, so the comparison covers only the time in which the path
    // is already gone.
    const Vector3 before = controller->transform().position();
    StepSeconds(1.0f);
    EXPECT_EQ(controller->spline(), nullptr);
    ExpectNear(controller->transform().position(), before);
}

}  // namespace

namespace {

TEST_F(SplineTest, PathAndControllerReadFromContent) {
    // The controller refers to its path by the id of the object that carries it, and the hierarchy
    // comes from the parent ids. A and B lie 10 m apart along z.
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Level"},
        {"id": 2, "name": "Path", "parent": 1, "components": [{"type": "SplinePath", "m_closed": false}]},
        {"id": 3, "name": "A", "parent": 2, "position": [0, 0, 0], "components": [{"type": "SplineControlPoint"}]},
        {"id": 4, "name": "B", "parent": 2, "position": [0, 0, 10], "components": [{"type": "SplineControlPoint"}]},
        {"id": 5, "name": "Guard", "parent": 1, "components": [{"type": "SplineController",
            "m_spline": {"object": 2}, "m_followSpeed": 4, "m_clampMode": "PingPong", "m_playing": true}]}]})");
    const auto roots = engine::SceneReader::ReadObjects(document, "inline level");
    ASSERT_EQ(roots.size(), 1u);
    // What the reader returns serves as a template: the instance is a copy, and its controller's
    // reference has to lead to the path inside that copy, not to the template's.
    engine::GameObject* level = engine::Instantiate(*roots.front());

    auto* controller = level->GetComponentInChildren<SplineController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->spline(), nullptr);
    EXPECT_EQ(&controller->spline()->gameObject(), &level->transform().GetChild(0).gameObject())
        << "the copy's controller follows the copy's path";
    EXPECT_EQ(controller->clampMode(), SplineClampMode::PingPong);
    StepSeconds(3.0f);  // 12 m on a 10 m path: 2 m back from the far end
    ExpectNear(controller->transform().position(), {0, 0, 8}, 1e-2f);
}

}  // namespace
