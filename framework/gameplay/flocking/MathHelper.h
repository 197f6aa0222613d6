#pragma once

#include "engine/core/Vector3.h"

// Vector and scalar conveniences shared by gameplay code.
class MathHelper {
public:
    MathHelper() = delete;

    // v scaled down to maxMagnitude when it is longer; shorter vectors come back unchanged.
    static engine::Vector3 LimitMagnitude(const engine::Vector3& v, float maxMagnitude);

    // Maps key from [minKey, maxKey] onto [minValue, maxValue], holding the ends outside the range.
    // An empty key range acts as a step at minKey, so the result is never NaN.
    static float KeyInterpolate(float key, float minKey, float maxKey, float minValue, float maxValue);
};
