/*
 * Covers the Vector2 and Vector3 arithmetic: angles, limited turning, damped motion, projection,
 * indexing and conversion. Near allows for rounding, while EXPECT_EQ is exact for Vector3 and is
 * used where a result has to be hit precisely. Many cases feed in zero, tiny, parallel or opposite
 * vectors, since those are where a division by a length or a missing turning plane would show up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "MathExpect.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

TEST(Vector3Angles, UnsignedAndSignedAboutAnAxis) {
    struct Case {
        Vector3 from, to, axis;
        float signedDegrees;
    };
    // The axis decides the sign: seen about up, forward to right is 90 and the way back is -90. A
    // half turn is reported as +180, and a zero or extremely short vector has no direction and
    // yields 0. The unsigned angle must equal the absolute value in all cases.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},
        {Vector3::right(), Vector3::forward(), Vector3::up(), -90.0f},
        {Vector3::forward(), Vector3(1, 0, 1), Vector3::up(), 45.0f},
        {Vector3::forward(), Vector3::back() * 3.0f, Vector3::up(), 180.0f},
        {Vector3::up(), Vector3::forward(), Vector3::right(), 90.0f},
        {Vector3(2, 0, 0), Vector3(5, 0, 0), Vector3::up(), 0.0f},
        {Vector3::zero(), Vector3::right(), Vector3::up(), 0.0f},
        {Vector3(1e-9f, 0, 0), Vector3::forward(), Vector3::up(), 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedDegrees, 1e-3f) << c.from << " -> " << c.to;
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedDegrees), 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST(Vector2Angles, CounterClockwiseIsPositive) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::down()), -90.0f, 1e-4f);
    // (1, 1) points at 45 degrees and left at 180, which leaves 135 counter-clockwise.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2(1, 1), Vector2::left()), 135.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
}

TEST(Vector3RotateTowards, TurnAndLengthChangeAreBothLimited) {
    const Vector3 current = Vector3::forward();
    // The target is 90 degrees away and 5 long, so both limits cut in: the step turns by 0.1
    // radians and grows from length 1 to 2.
    const Vector3 target = Vector3::right() * 5.0f;

    const Vector3 step = Vector3::RotateTowards(current, target, 0.1f, 1.0f);
    // Angle returns degrees while the turn limit is in radians, hence the conversion.
    EXPECT_NEAR(Vector3::Angle(current, step) * Mathf::Deg2Rad, 0.1f, 1e-4f);
    EXPECT_NEAR(step.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(step.y, 0.0f, 1e-6f) << "left the plane of both vectors";
    EXPECT_GT(step.x, 0.0f) << "turned away from the target";

    // Limits larger than the remaining turn and length must end on the target, not beyond it.
    EXPECT_TRUE(Near(Vector3::RotateTowards(current, target, 10.0f, 10.0f), target));

    // Same direction: only the length moves.
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(current, Vector3::forward() * 10.0f, 1.0f, 2.0f), Vector3::forward() * 3.0f));

    // Opposite directions still turn by the limit.
    const Vector3 away = Vector3::RotateTowards(current, Vector3::back(), 0.5f, 0.0f);
    // Opposite vectors define no single plane to turn in, so only the size of the turn and the
    // length are checked, not the side it goes to.
    EXPECT_NEAR(Vector3::Angle(current, away) * Mathf::Deg2Rad, 0.5f, 1e-4f);
    EXPECT_NEAR(away.magnitude(), 1.0f, 1e-5f);
}

TEST(Vector3SmoothDamp, ConvergesWithoutOvershootAndClampsSmoothTime) {
    const Vector3 target(3, -1, 4);
    Vector3 value = Vector3::zero();
    Vector3 velocity = Vector3::zero();
    for (int step = 0; step < 300; ++step) {
        value = Vector3::SmoothDamp(value, target, velocity, 0.25f, Mathf::Infinity, 0.02f);
        // The motion starts at zero, so this product starts at -26, minus the squared length of
        // the target, and rises towards 0. A positive value would mean the target was passed.
        ASSERT_LE(Vector3::Dot(value - target, target), 1e-5f) << "passed the target at step " << step;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));
    EXPECT_TRUE(Near(velocity, Vector3::zero(), 1e-2f));

    // SmoothDamp updates the velocity it is given, so each call needs its own for the two results
    // to be comparable.
    Vector3 zeroVelocity, clampedVelocity;
    const Vector3 zeroTime =
        Vector3::SmoothDamp(Vector3::zero(), target, zeroVelocity, 0.0f, Mathf::Infinity, 0.00005f);
    const Vector3 minTime =
        Vector3::SmoothDamp(Vector3::zero(), target, clampedVelocity, 0.0001f, Mathf::Infinity, 0.00005f);
    // A smooth time of 0 is raised to 0.0001, which avoids dividing by zero and makes both calls
    // identical. The time step is half of that, so the value is still on its way when compared.
    EXPECT_EQ(zeroTime, minTime);
    EXPECT_TRUE(std::isfinite(zeroTime.x));

    // Already there: stays, and the spring comes to rest.
    Vector3 restVelocity(1, 1, 1);
    EXPECT_EQ(Vector3::SmoothDamp(target, target, restVelocity, 0.25f, Mathf::Infinity, 0.02f), target);
    EXPECT_EQ(restVelocity, Vector3::zero());
}

TEST(Vector2SmoothDamp, ReachesTarget) {
    Vector2 value(10, 10);
    Vector2 velocity;
    // 200 steps of 0.02 make 4 seconds, twenty times the smooth time.
    for (int step = 0; step < 200; ++step)
        value = Vector2::SmoothDamp(value, Vector2::zero(), velocity, 0.2f, 100.0f, 0.02f);
    EXPECT_TRUE(Near(value, Vector2::zero(), 1e-3f));
}

TEST(Vector3, NormalizesOnlyVectorsWithADirection) {
    // The shortest length that still counts as a direction lies between 1e-6 and 2e-5; below it
    // the result is the zero vector instead of magnified rounding noise.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).normalized(), Vector3::right()));
    Vector3 v(3, 0, 4);
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector3(0.6f, 0, 0.8f)));
    EXPECT_FLOAT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
}

TEST(Vector3, MovesAndClampsByDistance) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0)));
    // The distance is about 1.41, less than the allowed 5, so the move ends exactly on the target.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 1, 0), 5.0f), Vector3(1, 1, 0));
    // A length of 10 is cut to 5 by halving each component; the shorter vector on the next line
    // must come back unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5.0f), Vector3(0, 3, 4)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 1), 5.0f), Vector3(0, 1, 1));
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2.0f), Vector3::one()));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2.0f), Vector3::one() * 2.0f));
}

TEST(Vector3, ProjectsAndReflects) {
    const Vector3 v(2, 3, 4);
    // The length of the vector projected onto must not matter, so 7 gives the same answer as 1
    // would.
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::up() * 7.0f), Vector3(0, 3, 0)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(2, 0, 4)));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    // Twice the part along the normal is removed: that part is -1, so y goes from -1 to -1 + 2 =
    // 1.
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0)));
    // The operand order fixes the handedness; swapping the two would give down.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
    EXPECT_EQ(Vector3::Scale(v, Vector3(2, 0, -1)), Vector3(4, 0, -4));
    EXPECT_EQ(Vector3::Min(v, Vector3(3, 1, 4)), Vector3(2, 1, 4));
    EXPECT_EQ(Vector3::Max(v, Vector3(3, 1, 4)), Vector3(3, 3, 4));
}

TEST(Vector3, IndexesComponentsAndRejectsOthers) {
    Vector3 v(1, 2, 3);
    // The index operator returns a reference, so this write reaches z and the sum becomes 1 + 2 +
    // 9 = 12.
    v[2] = 9.0f;
    EXPECT_EQ(v[0] + v[1] + v[2], 12.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(Vector2()[-1], std::out_of_range);
}

TEST(Vector3, ConvertsToAndFromVector2) {
    // Widening fills z with 0, and narrowing on the next line drops it.
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_NE(Vector3(0, 0, 1e-7f), Vector3::zero()) << "equality must compare exactly";
}
