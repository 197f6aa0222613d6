#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/DrawList.h"

namespace engine {

class LineRenderer;

// Turns a line renderer's polyline into a flat ribbon that faces the camera: at every point the
// ribbon is as wide as the line's width curve says there and coloured between its start and end
// colours (times `tint`), both by distance along the line. Lines of fewer than two points add nothing.
void AppendLineRibbon(const LineRenderer& line, const Vector3& cameraPosition, const Color& tint, UiGeometry& out);

}  // namespace engine
