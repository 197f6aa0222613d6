/*
 * Checks the geometry of Spline: evaluation, handle modes, looping, splitting, even spacing by
 * length, nearest point and world space. Control points form cubic Bezier curves that share their
 * ends, so every third point is a knot and the points between are handles. Changing a knot or
 * handle can move its neighbours, depending on the knot's mode and on whether the spline is a
 * loop. The tests therefore change one point and read back the others.
 */
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "framework/gameplay/splines/Spline.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Vector3;
using PXGameplay::Spline;
using Mode = Spline::BezierControlPointMode;

// Results that depend on estimated lengths pass a wider tolerance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SplineTest : public testing_support::HeadlessTest {
protected:
    Spline& MakeSpline() { return *Create("Spline")->AddComponent<Spline>(); }

    // Two curves: a short one along x and a long one along z, knot 3 in the middle.
    Spline& MakeTwoCurves() {
        Spline& spline = MakeSpline();
        // The points of each curve are evenly spaced, so t moves at constant speed within a curve.
        // The lengths are 3 and 9.
        spline.SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 3}, {3, 0, 6}, {3, 0, 9}});
        return spline;
    }
};

TEST_F(SplineTest, FreshSplineIsOneStraightCurveFromOneToFour) {
    Spline& spline = MakeSpline();
    EXPECT_EQ(spline.ControlPointCount(), 4);
    EXPECT_EQ(spline.CurveCount(), 1);
    ExpectNear(spline.GetPoint(0.0f), {1, 0, 0});
    ExpectNear(spline.GetPoint(0.5f), {2.5f, 0, 0});
    ExpectNear(spline.GetPoint(1.0f), {4, 0, 0});
    // A t beyond 1 is held at the end of the spline.
    ExpectNear(spline.GetPoint(7.0f), {4, 0, 0});
    EXPECT_NEAR(spline.GetLengthApproximately(0.0f, 1.0f), 3.0f, 1e-3f);
    // The order of the two limits does not matter: the length from 1 back to 0.5 is still
    // positive.
    EXPECT_NEAR(spline.GetLengthApproximately(1.0f, 0.5f), 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(spline.GetLengthApproximately(0.5f, 0.5f), 0.0f);
}

TEST_F(SplineTest, CurveFormulasMatchTheirDefinitions) {
    const Vector3 p0{0, 0, 0}, p1{0, 2, 0}, p2{2, 2, 0}, p3{2, 0, 0};
    // The cubic weights at 0.5 are 1, 3, 3 and 1 eighths: x = (3 * 2 + 2) / 8 = 1 and y = (3 * 2 +
    // 3 * 2) / 8 = 1.5.
    ExpectNear(Spline::GetPoint(p0, p1, p2, p3, 0.5f), {1.0f, 1.5f, 0});
    // At t = 0 the derivative is 3 * (p1 - p0).
    ExpectNear(Spline::GetFirstDerivative(p0, p1, p2, p3, 0.0f), {0, 6, 0});
    ExpectNear(Spline::GetFirstDerivative(p0, p1, p2, p3, 0.5f), {3, 0, 0});
    // The three-point overloads evaluate a quadratic curve. They too hold t at 1, as the next
    // check shows.
    ExpectNear(Spline::GetPoint(p0, p1, p2, 0.5f), {0.5f, 1.5f, 0});
    ExpectNear(Spline::GetPoint(p0, p1, p2, 2.0f), p2);
    ExpectNear(Spline::GetFirstDerivative(p0, p1, p2, 1.0f), {4, 0, 0});
}

TEST_F(SplineTest, AccuracyToStepSizeIsClamped) {
    // The step is 1 / accuracy, kept between 0.001 and 0.2. Zero and negative accuracies get the
    // largest step, so nothing divides by zero.
    EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(0), 0.2f);
    EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(-3), 0.2f);
    EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(2), 0.2f);
    EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(50), 0.02f);
    EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(100000), 0.001f);
}

TEST_F(SplineTest, MirroredKnotMirrorsTheOppositeHandle) {
    Spline& spline = MakeTwoCurves();
    spline.SetControlPointMode(3, Mode::Mirrored);
    spline.SetControlPoint(2, {2, 0, -1});
    // Mirroring gives twice the knot minus the moved handle: 2 * (3, 0, 0) - (2, 0, -1) = (4, 0,
    // 1).
    ExpectNear(spline.GetControlPoint(4), {4, 0, 1});
    // Moving the other handle mirrors the first one in turn.
    spline.SetControlPoint(4, {3, 0, 5});
    ExpectNear(spline.GetControlPoint(2), {3, 0, -5});
}

TEST_F(SplineTest, AlignedKnotTurnsTheOppositeHandleButKeepsItsLength) {
    Spline& spline = MakeTwoCurves();
    spline.SetControlPointMode(3, Mode::Aligned);
    // Setting the mode from knot 3 keeps handle 2 and lines handle 4 up with it, length 3.
    ExpectNear(spline.GetControlPoint(4), {6, 0, 0});
    spline.SetControlPoint(2, {3, 0, -1});
    // Handle 2 now points along -z from the knot, so handle 4 goes along +z at its own length of
    // 3, not at the other handle's length of 1.
    ExpectNear(spline.GetControlPoint(4), {3, 0, 3});
}

TEST_F(SplineTest, FreeKnotsAndEndKnotsEnforceNothing) {
    Spline& spline = MakeTwoCurves();
    spline.SetControlPoint(2, {2, 0, -1});
    ExpectNear(spline.GetControlPoint(4), {3, 0, 3});
    // Without a loop the first and last knots have only one handle each.
    spline.SetControlPointMode(0, Mode::Mirrored);
    spline.SetControlPoint(1, {1, 5, 0});
    ExpectNear(spline.GetControlPoint(1), {1, 5, 0});
}

TEST_F(SplineTest, MovingAKnotCarriesItsHandles) {
    Spline& spline = MakeTwoCurves();
    spline.SetControlPoint(3, {3, 1, 0});
    // The knot moved by (0, 1, 0), and the same offset is added to the handles on both sides.
    ExpectNear(spline.GetControlPoint(2), {2, 1, 0});
    ExpectNear(spline.GetControlPoint(4), {3, 1, 3});
    spline.SetControlPoint(0, {0, 0, -1});
    // An end knot of an open spline has a single handle to carry along.
    ExpectNear(spline.GetControlPoint(1), {1, 0, -1});
}

TEST_F(SplineTest, LoopJoinsTheEndsAndMovesThemTogether) {
    Spline& spline = MakeTwoCurves();
    spline.SetControlPointMode(0, Mode::Mirrored);
    // Closing the loop copies the position and mode of the first knot to the last, which had been
    // at (3, 0, 9).
    spline.SetLoop(true);
    ExpectNear(spline.GetControlPoint(6), {0, 0, 0});
    EXPECT_EQ(spline.GetControlPointMode(6), Mode::Mirrored);
    // Across the joint, handle 1 now mirrors handle 5, the last curve's closing handle.
    ExpectNear(spline.GetControlPoint(1), {-3, 0, -6});
    spline.SetControlPoint(0, {0, 1, 0});
    ExpectNear(spline.GetControlPoint(6), {0, 1, 0});
    // Moving the joint shifts handles 1 and 5 with it. They still mirror each other: 2 * (0, 1, 0)
    // - (3, 1, 6) = (-3, 1, -6).
    ExpectNear(spline.GetControlPoint(5), {3, 1, 6});
    ExpectNear(spline.GetControlPoint(1), {-3, 1, -6});
}

TEST_F(SplineTest, AddPointAtIndexSplitsTheCurve) {
    Spline& spline = MakeSpline();
    // With one curve only index 1 can be split. Indices 0 and 2 are ignored and leave the four
    // points alone.
    spline.AddPointAtIndex(0);
    spline.AddPointAtIndex(2);
    EXPECT_EQ(spline.ControlPointCount(), 4);
    spline.AddPointAtIndex(1);
    // A split adds a knot and its two handles, 4 + 3 = 7 points, and one mode for the new knot.
    // The knot lands in the middle of the curve at x = 2.5, with a handle one unit to each side.
    ASSERT_EQ(spline.ControlPointCount(), 7);
    EXPECT_EQ(spline.CurveCount(), 2);
    EXPECT_EQ(spline.Modes().size(), 3u);
    ExpectNear(spline.GetControlPoint(2), {1.5f, 0, 0});
    ExpectNear(spline.GetControlPoint(3), {2.5f, 0, 0});
    ExpectNear(spline.GetControlPoint(4), {3.5f, 0, 0});
    ExpectNear(spline.GetControlPoint(6), {4, 0, 0});
    spline.Reset();
    EXPECT_EQ(spline.ControlPointCount(), 4);
}

TEST_F(SplineTest, DistributedEvaluationFollowsLength) {
    Spline& spline = MakeTwoCurves();
    spline.CalculateDistribution();
    ASSERT_EQ(spline.SegmentDistribution().size(), 2u);
    // The shares are each curve's part of the total length: 3 / 12 and 9 / 12.
    EXPECT_NEAR(spline.SegmentDistribution()[0], 0.25f, 1e-3f);
    EXPECT_NEAR(spline.SegmentDistribution()[1], 0.75f, 1e-3f);
    // Half the length lies 3 units into the second curve; undistributed it is the middle knot.
    ExpectNear(spline.GetPointInternal(0.5f, false), {3, 0, 0});
    // The first curve takes up 0.25 of t, leaving (0.5 - 0.25) / 0.75 = 1/3 of the second, which
    // is 3 of its 9 units.
    ExpectNear(spline.GetPointInternal(0.5f, true), {3, 0, 3}, 1e-2f);
    // t just below 1 may pass the estimated shares' sum: it stays on the last curve's end.
    ExpectNear(spline.GetPointInternal(0.99999f, true), {3, 0, 9}, 1e-2f);
}

TEST_F(SplineTest, CoincidentPointsShareTheDistributionEqually) {
    Spline& spline = MakeSpline();
    spline.SetPoints(std::vector<Vector3>(7, Vector3{1, 1, 1}));
    spline.CalculateDistribution();
    // The total length is zero here, so dividing by it would give no usable shares. Each of the
    // two curves gets half instead.
    EXPECT_FLOAT_EQ(spline.SegmentDistribution()[0], 0.5f);
    ExpectNear(spline.GetPointInternal(0.3f, true), {1, 1, 1});
}

TEST_F(SplineTest, ClosestPointIsTheNearestSample) {
    Spline& spline = MakeSpline();
    float t = 0.0f;
    // The winning t is returned through the second argument.
    ExpectNear(spline.FindClosestPoint({2.5f, 3, 0}, t), {2.5f, 0, 0});
    EXPECT_NEAR(t, 0.5f, 1e-4f);
    // t = 1 is never sampled: the end is approached from the last step.
    spline.FindClosestPoint({10, 0, 0}, t, 10);
    EXPECT_NEAR(t, 0.9f, 1e-4f);
}

TEST_F(SplineTest, WorldSpaceSplineFollowsItsObject) {
    Spline& spline = MakeSpline();
    spline.transform().SetPosition({0, 0, 10});
    ExpectNear(spline.GetPoint(0.5f), {2.5f, 0, 0});
    ExpectNear(spline.GetWorldPoint(0.5f), {2.5f, 0, 10});
    spline.SetInWorldSpace(true);
    ExpectNear(spline.GetPoint(0.0f), {1, 0, 10});
    spline.SetControlPoint(3, {4, 2, 10});
    // In world space mode SetControlPoint takes a world position, while GetControlPoint still
    // returns the stored local one, here without the object's z of 10.
    ExpectNear(spline.GetControlPoint(3), {4, 2, 0});
    // A direction is not moved by the object's position.
    ExpectNear(spline.GetVelocity(0.0f), {3, 0, 0});
}

TEST_F(SplineTest, WorldSpaceLoopKeepsTheFirstKnot) {
    Spline& spline = MakeTwoCurves();
    spline.transform().SetPosition({5, 0, 0});
    spline.SetInWorldSpace(true);
    spline.SetLoop(true);
    // The loop must copy the stored local point. Sending it through the setter that expects world
    // positions would subtract the object's offset and give x = -5.
    ExpectNear(spline.GetControlPoint(0), {0, 0, 0});
    ExpectNear(spline.GetControlPoint(6), {0, 0, 0});
}

}  // namespace
