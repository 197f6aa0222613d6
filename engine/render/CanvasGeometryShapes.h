#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {

// Writes over `points` the outline of `rect` grown by `grow` (shrunk when negative) with corners
// of radius `radius + grow` (a sharp corner where that is not positive), counter-clockwise from
// the bottom-left corner, `segments + 1` points per corner. Outlines of one rectangle with the same
// radius and segment count but different growth are offset curves of each other, point by point.
void RoundedOutline(const Rect& rect, float radius, float grow, int segments, std::vector<Vector2>& points);

// Segments per quarter circle so that a corner `radiusPixels` across on screen looks round.
int CornerSegments(float radiusPixels);

// How a rounded rectangle is filled: a solid core and, around it, a band `feather` wide centred
// on the outline in which the colour's alpha falls to 0 outwards (over `rings` steps along a
// smooth curve). About a pixel of feather smooths the edge; a wide one makes a soft shadow. The
// fading is geometry only, so any shader that blends vertex colours draws it.
struct RoundedFill {
    float radius = 0.0f;   // clamped to half the shorter side
    float feather = 0.0f;  // in the rectangle's units
    int rings = 1;
    int segments = 4;  // per corner, see CornerSegments
};

// Appends the rounded rectangle in the space `toWorld` maps `rect`'s units to. Texture
// coordinates place each point inside `uvFrame` (u from left to right, v from top to bottom), so a
// part of a picture shows that part of it.
void AddRoundedRect(UiGeometry& out, const Rect& rect, const RoundedFill& fill, const Color& colour,
                    const Matrix4x4& toWorld, const UiTexture& texture, const Rect& uvFrame);

}  // namespace engine
