/*
 * Fixes the numeric behaviour of the Mathf helpers: rounding and integer conversion, angle
 * wrapping, interpolation and smooth damping. The functions are static and the tests share no
 * state, but SmoothDamp carries its velocity from call to call through a reference owned by the
 * caller. Rounding and saturation are compared exactly, while much of the other float arithmetic
 * is allowed a small error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"

using engine::Mathf;

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float input;
        float rounded;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The last input is the largest
    // float below 0.5; adding 0.5 to it and taking the floor would wrongly give 1.
    const Case cases[] = {{2.5f, 2.0f},   {3.5f, 4.0f},  {-2.5f, -2.0f},     {-3.5f, -4.0f}, {0.5f, 0.0f},
                          {1.5f, 2.0f},   {-0.5f, 0.0f}, {-1.5f, -2.0f},     {2.4f, 2.0f},   {2.6f, 3.0f},
                          {-2.6f, -3.0f}, {7.0f, 7.0f},  {0.49999997f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.input), c.rounded) << "Round(" << c.input << ")";
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.rounded)) << "RoundToInt(" << c.input << ")";
    }
}

TEST(Mathf, IntegerConversionsFloorCeilAndSaturate) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.999f), 1);
    EXPECT_EQ(Mathf::CeilToInt(1.001f), 2);
    // A plain cast of an out-of-range float or NaN to int is undefined in C++, so the conversions
    // must clamp to the int limits and turn NaN into 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, WrapsAndComparesAngles) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3.0f), 1.5f);
    // A negative input wraps upwards into the range: -1 + 3 = 2.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // A zero length must give 0 and not the NaN that a division by it would lead to.
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    // The value climbs to 2 and comes back, so 3.5 is 1.5 past the turn: 2 - 1.5 = 0.5.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.5f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.0f, 2.0f), 1.0f);

    struct Case {
        float current, target, delta;
    };
    // The delta is the shortest signed turn: from 10 to 350 it is 20 back, not 340 forward.
    // Exactly half a turn stays +180, and one degree more flips it: 181 - 360 = -179.
    const Case deltas[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 181, -179}, {720, 30, 30}};
    for (const Case& c : deltas) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;
    }
    // The result is not wrapped: 350 plus half of the 20 degree turn is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // When the step covers the remaining turn, the target is returned as given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(Mathf, InterpolatesWithClampedParameters) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // An empty range would mean 0 / 0, so 0 is the agreed answer.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 3.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    // In float, 1 + 1e-7 is the very next value after 1, so this is the smallest possible upward
    // difference.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 7.0f}), -1.0f);
}

TEST(MathfSmoothDamp, ConvergesFromEitherSideWithoutOvershoot) {
    for (const float target : {10.0f, -10.0f}) {
        float value = 0.0f;
        float velocity = 0.0f;
        float previousDistance = std::fabs(target);
        // 300 steps of 0.02 s are 6 s, twenty times the smoothing time, which leaves ample room to
        // settle.
        for (int step = 0; step < 300; ++step) {
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
            const float distance = std::fabs(target - value);
            ASSERT_LE(distance, previousDistance) << "moved away at step " << step;
            // Multiplying by the target's sign folds both directions into one check that the value
            // stays between 0 and 10.
            ASSERT_GE(value * Mathf::Sign(target), 0.0f);
            ASSERT_LE(value * Mathf::Sign(target), std::fabs(target)) << "passed the target at step " << step;
            previousDistance = distance;
        }
        EXPECT_NEAR(value, target, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
}

TEST(MathfSmoothDamp, LimitsSpeedAndClampsSmoothTime) {
    float value = 0.0f;
    float velocity = 0.0f;
    for (int step = 0; step < 50; ++step) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.5f, 2.0f, 0.02f);
        // A top speed of 2 allows 0.04 per step of 0.02 s; the extra 1% absorbs float rounding.
        EXPECT_LE((value - before) / 0.02f, 2.0f * 1.01f) << "step " << step;
    }

    // A zero or negative smoothing time behaves as the smallest allowed one instead of dividing by zero.
    float reference = 0.0f, zero = 0.0f, negative = 0.0f;
    const float expected = Mathf::SmoothDamp(0.0f, 1.0f, reference, 0.0001f, Mathf::Infinity, 0.00005f);
    EXPECT_TRUE(std::isfinite(expected));
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, zero, 0.0f, Mathf::Infinity, 0.00005f), expected);
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, negative, -1.0f, Mathf::Infinity, 0.00005f), expected);
    EXPECT_EQ(zero, reference);
}

TEST(MathfSmoothDamp, AtRestOnTargetOrWithoutTimeStaysFinite) {
    float velocity = 0.0f;
    // With a zero time step, working out speed as distance over time would be 0 / 0.
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);

    // Away from the target and already moving, a zero step must keep both the value and the
    // velocity.
    velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
}
