/*
 * Turns a line's points into a strip of triangles that faces the camera. One pass measures the
 * total length; a second places a left and a right vertex at each point, with width and colour
 * taken from the fraction of the length travelled, and joins them to the previous pair.
 */
#include "engine/render/LineRibbon.h"

#include <vector>

#include "engine/render/LineRenderer.h"

namespace engine {

namespace {

// A unit vector across the line at a point, perpendicular to the line and to the view ray.
Vector3 SideAt(const Vector3& tangent, const Vector3& toCamera) {
    Vector3 side = Vector3::Cross(tangent, toCamera);
    // The cross product vanishes when the line points straight at the camera. World up then stands
    // in for the view ray, and world right if the line is vertical as well.
    if (side.sqrMagnitude() < 1e-10f) side = Vector3::Cross(tangent, Vector3::up());
    if (side.sqrMagnitude() < 1e-10f) side = Vector3::Cross(tangent, Vector3::right());
    return side.normalized();
}

void AppendRibbon(const std::vector<Vector3>& points, bool loop, const LineRenderer& style,
                  const Vector3& cameraPosition, const Color& tint, UiGeometry& out) {
    if (points.size() < 2) return;
    // A loop visits its first point again at the end: 4 points give a count of 5 and 4 quads, with
    // index 4 wrapping to 0.
    const std::size_t count = points.size() + (loop ? 1 : 0);
    auto point = [&](std::size_t i) -> const Vector3& { return points[i % points.size()]; };

    float total = 0.0f;
    for (std::size_t i = 1; i < count; ++i) total += Vector3::Distance(point(i - 1), point(i));

    const UiTexture untextured;
    ColorVertex previousLeft{}, previousRight{};
    float travelled = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) travelled += Vector3::Distance(point(i - 1), point(i));
        const Vector3& here = point(i);
        const Vector3& before = i > 0 ? point(i - 1) : (loop ? point(points.size() - 1) : here);
        // In a loop, the first and last visits to the shared point see the same two neighbours, so
        // their tangents agree at the seam.
        const Vector3& after = i + 1 < count ? point(i + 1) : (loop ? point(1) : here);
        Vector3 tangent = (after - before).normalized();
        // When the line doubles back, as in A, B, A, the neighbours of B coincide and give no
        // direction; the segment arriving at B is used instead.
        if (tangent.sqrMagnitude() < 0.5f) tangent = (i > 0 ? here - before : after - here).normalized();

        // If all points coincide the total is 0, and the guard avoids dividing by it.
        const float fraction = total > 0.0f ? travelled / total : 0.0f;
        const Vector3 halfWidth =
            SideAt(tangent, (cameraPosition - here).normalized()) * (style.WidthAt(fraction) * 0.5f);
        const Color colour = Color::LerpUnclamped(style.startColor(), style.endColor(), fraction) * tint;
        const ColorVertex left{here + halfWidth, {0.0f, fraction}, colour};
        const ColorVertex right{here - halfWidth, {1.0f, fraction}, colour};
        if (i > 0) {
            out.AddTriangle(previousLeft, previousRight, right, untextured);
            out.AddTriangle(previousLeft, right, left, untextured);
        }
        previousLeft = left;
        previousRight = right;
    }
}

}  // namespace

void AppendLineRibbon(const LineRenderer& line, const Vector3& cameraPosition, const Color& tint, UiGeometry& out) {
    AppendRibbon(line.WorldPositions(), line.loop(), line, cameraPosition, tint, out);
}

}  // namespace engine
