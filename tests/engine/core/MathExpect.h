/*
 * Gives math tests closeness checks that return an AssertionResult for use inside EXPECT_TRUE, so
 * a failure prints the values involved and not just false. Vectors are compared by the length of
 * their difference and rotations by the angle between them.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// Component-wise closeness checks that print both values on failure.
inline testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                     float tolerance = 1e-5f) {
    // The limit applies to the length of the difference: errors of 0.8 tolerance in both x and y
    // make about 1.13 tolerance and fail.
    if ((actual - expected).magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline testing::AssertionResult Near(const engine::Vector2& actual, const engine::Vector2& expected,
                                     float tolerance = 1e-5f) {
    if ((actual - expected).magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Same rotation (q and -q alike) within toleranceDegrees.
inline testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                             float toleranceDegrees = 0.01f) {
    const float angle = engine::Quaternion::Angle(actual, expected);
    // A NaN angle makes this comparison false and so counts as a failure.
    if (angle <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is " << angle << " degrees from " << expected;
}
