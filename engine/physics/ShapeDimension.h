#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

// Collider dimensions must be finite and not negative; `what` names the field in the message.
inline float CheckedDimension(float value, const char* what) {
    if (!std::isfinite(value) || value < 0.0f)
        throw std::invalid_argument(std::string(what) + " must be a finite length of 0 or more, got " +
                                    std::to_string(value));
    return value;
}

// Content files bypass the setters; a bad value there becomes the nearest usable one.
inline float UsableDimension(float value) { return std::isfinite(value) ? std::abs(value) : 0.0f; }

}  // namespace engine
