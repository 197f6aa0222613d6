#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

// The light every lit surface is drawn with: one sun that casts shadows, a hemisphere of ambient
// light (sky colour from above, ground colour from below), a soft rim that lifts silhouettes off
// the floor, and distance fog that fades far surfaces into the top of the background gradient.
// Colours are linear light, not sRGB.
struct SceneLighting {
    Vector3 sunDirection;  // the way its rays travel, unit length
    Color sunColor{0.9f, 0.84f, 0.74f};
    Color skyColor{0.4f, 0.45f, 0.54f};
    Color groundColor{0.22f, 0.2f, 0.18f};
    Color rimColor{0.32f, 0.32f, 0.36f};
    float fogStart = 35.0f;  // metres from the camera
    float fogEnd = 110.0f;
    float fogStrength = 0.6f;  // how much of the fog colour the farthest surfaces take

    // From above, in front and to the side, so shadows fall down-screen and to one side.
    static SceneLighting Default();
};

// sRGB-encoded (as authored) to linear light, alpha kept.
Color SrgbToLinear(const Color& srgb);

// The background behind the 3D view and in the bars beside the game view: lighter at the top,
// darker at the bottom, both made from a camera's background colour (sRGB, as authored).
struct BackgroundGradient {
    Color top;
    Color bottom;

    static BackgroundGradient From(const Color& background);
};

}  // namespace engine
