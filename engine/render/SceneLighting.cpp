/*
 * Works out the default sun direction, converts authored colours to linear light and derives the
 * background's two shades.
 */
#include "engine/render/SceneLighting.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"

namespace engine {

SceneLighting SceneLighting::Default() {
    SceneLighting lighting;
    lighting.sunDirection = (Quaternion::Euler(Vector3(58.0f, -28.0f, 0.0f)) * Vector3::forward()).normalized();
    return lighting;
}

Color SrgbToLinear(const Color& srgb) {
    // The sRGB curve is a straight line near black and a power above it.
    auto decode = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return {decode(srgb.r), decode(srgb.g), decode(srgb.b), srgb.a};
}

BackgroundGradient BackgroundGradient::From(const Color& background) {
    // Scaled rather than blended towards white and black, so a black background stays black.
    auto scaled = [&background](float factor) {
        // Capped per channel: 0.5 gives 0.65 at the top and 0.4 at the bottom, while 0.9 would
        // give 1.17 and stops at 1. The result is opaque whatever the input's alpha.
        return Color(Mathf::Min(background.r * factor, 1.0f), Mathf::Min(background.g * factor, 1.0f),
                     Mathf::Min(background.b * factor, 1.0f), 1.0f);
    };
    return {scaled(1.3f), scaled(0.8f)};
}

}  // namespace engine
