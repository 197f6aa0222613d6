/*
 * Works out window sizes in whole pixels from a display size or from one given side, without
 * calling the window system.
 */
#include "engine/platform/WindowSize.h"

#include <algorithm>
#include <cmath>

namespace engine::platform {

namespace {

constexpr float kShareOfDisplayHeight = 0.8f;
constexpr float kMostOfDisplayWidth = 0.95f;
constexpr WindowSize kWithoutDisplay{540, 960};

// At least 1, so a very thin shape never rounds to an empty side.
int Rounded(float value) { return std::max(1, static_cast<int>(std::lround(value))); }

}  // namespace

WindowSize PortraitWindowSize(int displayWidth, int displayHeight, float aspect) {
    if (displayWidth <= 0 || displayHeight <= 0 || aspect <= 0.0f) return kWithoutDisplay;
    float height = static_cast<float>(displayHeight) * kShareOfDisplayHeight;
    // With aspect 0.5625, a 1920 x 1080 display gives 486 x 864; a 400 x 1000 one is limited by
    // width to 380 x 676.
    height = std::min(height, static_cast<float>(displayWidth) * kMostOfDisplayWidth / aspect);
    return {Rounded(height * aspect), Rounded(height)};
}

WindowSize CompleteWindowSize(int width, int height, float aspect) {
    if (width > 0 && height <= 0) return {width, Rounded(static_cast<float>(width) / aspect)};
    if (height > 0 && width <= 0) return {Rounded(static_cast<float>(height) * aspect), height};
    return {width, height};
}

}  // namespace engine::platform
