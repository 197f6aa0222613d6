/*
 * Checks the value an animation curve gives inside its segments, at their joints and beyond its
 * ends. A table of shapes covers plain evaluation, and further tests cover key order, tangents and
 * changes to the keys. Evaluate also has a form that takes a segment index and carries it from
 * call to call; that index may only save a search, so its results are held against those of the
 * plain form.
 */
#include <cmath>
#include <cstring>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

using engine::AnimationCurve;
using engine::CurveWrapMode;
using engine::Keyframe;
using engine::TangentMode;

namespace {

struct CurveCase {
    const char* label;
    AnimationCurve curve;
    float time;
    float expected;
};

// Holds 1 up to t = 1, where it jumps to 5, then runs smoothly to 3 at t = 2; half-way through
// that second segment it is at 4.
AnimationCurve Stepped() {
    return AnimationCurve({{0.0f, 1.0f, 0, 0, TangentMode::Constant}, {1.0f, 5.0f}, {2.0f, 3.0f}});
}

// A rise of 2 per second with a different wrap at each end. Time 2.5 loops to 0.5 and gives 1, and
// -0.5 mirrors to 0.5 and also gives 1; with the two modes exchanged both would land on 1.5 and
// give 3.
AnimationCurve Looping() {
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    curve.SetPostWrapMode(CurveWrapMode::Loop);
    curve.SetPreWrapMode(CurveWrapMode::PingPong);
    return curve;
}

class CurveEvaluation : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluation, GivesTheValueOfTheShapeAtThatTime) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.label;
}

// The early ease value is 3t² - 2t³ at t = 0.25: 0.1875 - 0.03125 = 0.15625. The linear-mode case
// stores tangents of 50, so using them by mistake would throw the result far off 0.25.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CurveEvaluation,
    ::testing::Values(
        CurveCase{"linear, inside", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        CurveCase{"linear, before the first key clamps", AnimationCurve::Linear(1, 3, 2, 10), -4.0f, 3.0f},
        CurveCase{"linear, after the last key clamps", AnimationCurve::Linear(0, 0, 2, 10), 9.0f, 10.0f},
        CurveCase{"ease in-out, middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Flat ends: a quarter of the way in, the value lags the straight line.
        CurveCase{"ease in-out, early", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        CurveCase{"constant key holds", Stepped(), 0.99f, 1.0f},
        CurveCase{"free segment after a constant one", Stepped(), 1.5f, 4.0f},
        CurveCase{"single key", AnimationCurve({{3.0f, 7.0f}}), -1.0f, 7.0f},
        CurveCase{"no keys", AnimationCurve(), 1.0f, 0.0f}, CurveCase{"loops after the end", Looping(), 2.5f, 1.0f},
        CurveCase{"ping-pongs before the start", Looping(), -0.5f, 1.0f},
        CurveCase{"infinite tangent steps", AnimationCurve({{0, 2, 0, INFINITY}, {1, 6, 0, 0}}), 0.9f, 2.0f},
        CurveCase{"linear tangent mode ignores stored tangents",
                  AnimationCurve({{0, 0, 0, 50, TangentMode::Linear}, {1, 1, 50, 0, TangentMode::Linear}}), 0.25f,
                  0.25f}));

TEST(AnimationCurve, KeysGivenOutOfOrderAreSortedByTime) {
    // The tangents of 10 equal the slope between the keys, so the sorted curve is a straight line
    // and t = 1.5 must give 15.
    AnimationCurve curve({{2.0f, 20.0f, 10, 10}, {0.0f, 0.0f, 10, 10}});
    curve.AddKey(Keyframe{1.0f, 10.0f, 10, 10});
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_FLOAT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve.keys()[1].time, 1.0f);
    EXPECT_FLOAT_EQ(curve.keys()[2].time, 2.0f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 15.0f, 1e-4f);
}

TEST(AnimationCurve, HermiteSegmentFollowsItsTangents) {
    // Slope 1 at both ends over a unit step from 0 to 1 is the straight line.
    const AnimationCurve straight({{0, 0, 1, 1}, {1, 1, 1, 1}});
    // Flat start, steep finish: the value stays below the line early on.
    const AnimationCurve late({{0, 0, 0, 0}, {1, 1, 3, 3}});
    // With these tangents the late curve works out as t³, 0.125 at t = 0.5. The samples leave out
    // 0 and 1, where it meets the line and the strict comparison would fail.
    for (float t : {0.1f, 0.3f, 0.5f, 0.9f}) {
        EXPECT_NEAR(straight.Evaluate(t), t, 1e-5f);
        EXPECT_LT(late.Evaluate(t), t);
    }
}

// Sampling on from the segment used last gives the very value a fresh lookup gives, whatever the
// remembered segment: stepping on, jumping back, wrapping, past either end, or out of range.
TEST(AnimationCurve, RememberedSegmentNeverChangesTheValue) {
    AnimationCurve twice({{0, 1, 0, 2}, {1, 3, 2, 0}, {1, 8, 0, 0}, {2, 0, 0, 0}});  // two keys at t = 1
    twice.SetPostWrapMode(CurveWrapMode::PingPong);
    const AnimationCurve curves[] = {Stepped(), Looping(), twice,
                                     AnimationCurve({{0, 2, 0, INFINITY}, {1, 6, 0, 0}, {3, 1, -1, 0}})};
    const float times[] = {0.0f,  0.1f,   0.5f, 0.999f, 1.0f, 1.0f, 1.7f,     0.2f,      2.0f, 2.5f,
                           5.25f, -0.75f, 3.0f, 1.5f,   NAN,  0.3f, INFINITY, -INFINITY, 0.6f, 1.999f};
    for (std::size_t c = 0; c < std::size(curves); ++c) {
        // Index 7 is past the end of each curve here, the longest having four keys, so a useless
        // starting index must be recovered from.
        for (std::size_t start : {std::size_t{0}, std::size_t{2}, std::size_t{7}}) {
            // Declared outside the time loop, so each sample starts from whatever the previous one
            // left behind, including after NaN and the infinities.
            std::size_t segment = start;
            for (float t : times) {
                const float fresh = curves[c].Evaluate(t);
                const float remembered = curves[c].Evaluate(t, segment);
                // Compares bits, because NaN is unequal to itself under == and a tolerance would
                // hide small differences between the two forms.
                EXPECT_TRUE(std::memcmp(&fresh, &remembered, sizeof fresh) == 0)
                    << "curve " << c << " from segment " << start << " at t = " << t << ": " << fresh << " vs "
                    << remembered;
            }
        }
    }
}

TEST(AnimationCurve, NewKeysReshapeTheSegmentsTheyFallInto) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 2);
    std::size_t segment = 0;
    EXPECT_NEAR(curve.Evaluate(1.5f, segment), 1.5f, 1e-5f);
    // The new key splits the only segment in two, so t = 1.5 now belongs to the second while the
    // remembered index still comes from the undivided line.
    curve.AddKey(Keyframe{1.0f, 5.0f, 0, 0, TangentMode::Constant});
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f, segment), 5.0f) << "the added key holds its value up to the next";
    // The segment before it now ends at 5 with a flat tangent: 0.125 * 1 + 0.5 * 5 half-way.
    EXPECT_NEAR(curve.Evaluate(0.5f, segment), 2.625f, 1e-5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f, segment), 5.0f);
    // Two keys leave a single segment, so the index remembered for the second one no longer
    // exists.
    curve.SetKeys({{0, 4}, {3, 4}});
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f, segment), 4.0f) << "a segment remembered from more keys is not used";
}

}  // namespace
