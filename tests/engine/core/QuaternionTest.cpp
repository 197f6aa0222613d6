/*
 * Pins down how engine::Quaternion behaves: which way positive angles turn, in what order Euler
 * angles apply, and how rotations are built, blended, measured and undone. Results that pass
 * through rounding are compared with Near or SameRotation from MathExpect.h or with an explicit
 * tolerance, while EXPECT_EQ marks results that must match by operator==, such as the identity
 * returned for unusable input. The tests share no state, so any of them can run or change alone.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"
#include "engine/core/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

// A sign flipped on one axis would still survive a round trip, so each axis is checked against a
// fixed direction. The y turn is repeated through AngleAxis to make both ways of building a
// rotation agree.
TEST(QuaternionConventions, PositiveAnglesTurnTheNextAxisRound) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
}

// In a product the right-hand factor acts first, so y * x * z turns about z, then x, then y.
TEST(QuaternionConventions, EulerAppliesZThenXThenY) {
    const Quaternion euler = Quaternion::Euler(30, 45, 60);
    const Quaternion composed = Quaternion::AngleAxis(45, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                                Quaternion::AngleAxis(60, Vector3::forward());
    EXPECT_TRUE(SameRotation(euler, composed, 1e-3f));

    // Applying the three turns one at a time ties quaternion multiplication to vector rotation: (y
    // * x * z) * v must equal y * (x * (z * v)).
    const Vector3 v(0.3f, -0.7f, 1.2f);
    const Vector3 stepByStep =
        Quaternion::AngleAxis(45, Vector3::up()) *
        (Quaternion::AngleAxis(30, Vector3::right()) * (Quaternion::AngleAxis(60, Vector3::forward()) * v));
    EXPECT_TRUE(Near(euler * v, stepByStep));
    // The reversed order must differ by more than one degree; otherwise these angles could not
    // tell the two orders apart and the checks above would prove nothing.
    const Quaternion otherOrder = Quaternion::AngleAxis(60, Vector3::forward()) *
                                  Quaternion::AngleAxis(30, Vector3::right()) *
                                  Quaternion::AngleAxis(45, Vector3::up());
    EXPECT_GT(Quaternion::Angle(euler, otherOrder), 1.0f);
}

// The angles read back may differ from the input and still mean the same rotation, so each case
// checks both the numbers and the rotation they rebuild.
TEST(QuaternionEulerAngles, RoundTripAndWrapIntoZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    // Wrapping adds or removes whole turns: -10 becomes 350, 370 becomes 10 and 725 becomes 5. An
    // x angle beyond 90 is expressed from the other side: 100 becomes 180 - 100 = 80, with y and z
    // each turned by 180.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},     {{-10, 370, 725}, {350, 10, 5}}, {{0, 0, 0}, {0, 0, 0}},
        {{80, 200, 300}, {80, 200, 300}}, {{100, 0, 0}, {80, 180, 180}},   {{-45, -90, -135}, {315, 270, 225}},
    };
    for (const Case& c : cases) {
        const Vector3 angles = Quaternion::Euler(c.input).eulerAngles();
        EXPECT_TRUE(Near(angles, c.expected, 1e-2f)) << "from " << c.input;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), Quaternion::Euler(c.input))) << "from " << c.input;
    }
}

// With x at 90 or -90 (270 is the same as -90) the y and z turns share one line, so many y and z
// pairs give the same rotation. The test therefore names no expected angles and checks only their
// range and the rotation they rebuild.
TEST(QuaternionEulerAngles, StraightUpOrDownStillRoundTrips) {
    for (const Vector3 input : {Vector3(90, 30, 20), Vector3(-90, 30, 20), Vector3(270, 0, 45)}) {
        const Vector3 angles = Quaternion::Euler(input).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
        }
        // Near 90 degrees a tiny rounding error in a sine becomes a much larger error in the
        // angle, which the explicit tolerance leaves room for.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), Quaternion::Euler(input), 0.05f)) << "from " << input;
    }
}

TEST(QuaternionLookRotation, ForwardAndUpLandWhereAsked) {
    const Quaternion lookRight = Quaternion::LookRotation(Vector3::right());
    EXPECT_TRUE(Near(lookRight * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(lookRight * Vector3::up(), Vector3::up()));

    // This direction is not perpendicular to up, so up can only be a hint: forward must match,
    // right must stay level (y of 0) and the resulting up must still point upwards.
    const Vector3 forward = Vector3(1, 2, -3).normalized();
    const Quaternion tilted = Quaternion::LookRotation(forward, Vector3::up());
    EXPECT_TRUE(Near(tilted * Vector3::forward(), forward));
    EXPECT_NEAR((tilted * Vector3::right()).y, 0.0f, 1e-5f) << "rolled off the horizon";
    EXPECT_GT((tilted * Vector3::up()).y, 0.0f);

    // Here the hint is perpendicular to forward, so it can be met in full and rolls the view by a
    // quarter turn.
    const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));

    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Parallel vectors have a zero cross product, so no sideways axis follows from this pair. The
    // length of 2 also shows that the direction need not be normalized.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up() * 2.0f) * Vector3::forward(), Vector3::up()))
        << "forward parallel to up must still face forward";
}

TEST(QuaternionFromToRotation, TakesOneDirectionToTheOther) {
    // Lengths differ because only the direction counts, hence the normalizing on both sides below.
    // The last two pairs are opposite: any perpendicular axis would serve, so the test checks
    // where the vector lands and not which axis was used.
    const Vector3 pairs[][2] = {{Vector3::forward(), Vector3::right()},
                                {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
                                {Vector3::up(), Vector3::down() * 4.0f},
                                {Vector3::right(), Vector3::left()}};
    for (const auto& pair : pairs) {
        EXPECT_TRUE(Near(Quaternion::FromToRotation(pair[0], pair[1]) * pair[0].normalized(), pair[1].normalized()))
            << pair[0] << " -> " << pair[1];
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionInterpolation, MidpointsAndShortestArc) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Halfway, a normalized linear blend and a spherical one agree by symmetry. At 0.25 the linear
    // one would give about 21.6 degrees instead of 22.5, so only Slerp is checked there.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));

    // Slerp and Lerp clamp the factor to 0..1, so 2 stops at b and -1 at a; SlerpUnclamped carries
    // on to 2 * 90 = 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));

    // 270 degrees one way is 90 the other; both blends take the short way.
    const Quaternion longWay = Quaternion::Euler(0, 270, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, longWay, 0.5f), Quaternion::Euler(0, -45, 0)));
    // Negating all four components leaves the rotation unchanged but makes the dot product with a
    // negative. A blend that ignored that sign would end 135 degrees the other way instead of at
    // 45.
    const Quaternion negated(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
    // The dot product of a quaternion with itself is its squared length. A straight blend between
    // two unit quaternions comes out shorter than 1, so Lerp has to normalize its result.
    EXPECT_NEAR(Quaternion::Dot(Quaternion::Lerp(a, b, 0.3f), Quaternion::Lerp(a, b, 0.3f)), 1.0f, 1e-6f);
}

TEST(QuaternionAngle, MeasuresTheRotationBetween) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(10, 0, 0), Quaternion::Euler(-20, 0, 0)), 30.0f, 1e-3f);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);
    // The dot product here is the cosine of 0.025 degrees, about 1 - 9.5e-8, while floats just
    // below 1 are about 6e-8 apart. An arc cosine of that rounded value gives roughly 0.056
    // degrees, which this tolerance rejects.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.05f, Vector3::up())), 0.05f, 1e-3f);
}

TEST(QuaternionRotateTowards, StepsByAtMostTheLimit) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0f, 1e-3f);
    // The limit exceeds the 90 degrees that remain, so the step must land on the target and not
    // overshoot. The next check starts at the target, where the angle to divide by would be zero.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200.0f), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5.0f), to);
}

TEST(Quaternion, InverseAndAngleAxisRoundTrip) {
    // The axis has length 3, so AngleAxis must normalize it; ToAngleAxis is later expected to
    // return (1/3, 2/3, 2/3).
    const Quaternion q = Quaternion::AngleAxis(130, Vector3(1, 2, 2));
    const Vector3 v(4, -5, 6);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-4f));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));

    float degrees = 0;
    Vector3 axis;
    q.ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 130.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 2, 2).normalized()));

    // The identity has no axis of its own, yet callers must still get one of unit length along
    // with the angle 0.
    Quaternion::identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);

    // Input without a direction falls back to the identity instead of dividing by a zero length.
    // In the last check (0, 2, 0, 2) scales down to about (0, 0.707, 0, 0.707), which is 90
    // degrees about y.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    EXPECT_TRUE(SameRotation(Quaternion(0, 2, 0, 2).normalized(), Quaternion::Euler(0, 90, 0)));
}
