#include "engine/render/CanvasGeometryShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

constexpr int kMaxCornerSegments = 16;

// Alpha left at `t` (0 inside, 1 outside) of the fading band: a smooth step, so a wide band reads
// as a soft blur rather than a hard-edged gradient.
float Remaining(float t) { return 1.0f - t * t * (3.0f - 2.0f * t); }

ColorVertex Vertex(Vector2 p, const Color& colour, const Matrix4x4& toWorld, const Rect& uvFrame) {
    const Vector2 uv(uvFrame.width > 0 ? (p.x - uvFrame.xMin()) / uvFrame.width : 0.0f,
                     uvFrame.height > 0 ? (uvFrame.yMax() - p.y) / uvFrame.height : 0.0f);
    return {toWorld.MultiplyPoint3x4(Vector3(p.x, p.y, 0.0f)), uv, colour};
}

}  // namespace

void RoundedOutline(const Rect& rect, float radius, float grow, int segments, std::vector<Vector2>& points) {
    segments = std::max(segments, 0);
    // A band grown inwards past the middle leaves a line or a point, never an inverted rectangle.
    const Vector2 centre = rect.center();
    const float halfW = std::max(rect.width * 0.5f + grow, 0.0f), halfH = std::max(rect.height * 0.5f + grow, 0.0f);
    const float r = std::clamp(radius + grow, 0.0f, std::min(halfW, halfH));
    const float left = centre.x - halfW + r, right = centre.x + halfW - r;
    const float bottom = centre.y - halfH + r, top = centre.y + halfH - r;
    struct Corner {
        float x, y, startDegrees;
    };
    const Corner corners[4] = {{left, bottom, 180.0f}, {right, bottom, 270.0f}, {right, top, 0.0f}, {left, top, 90.0f}};

    points.clear();
    for (const Corner& c : corners) {
        for (int k = 0; k <= segments; ++k) {
            const float degrees =
                c.startDegrees + (segments > 0 ? 90.0f * static_cast<float>(k) / static_cast<float>(segments) : 0.0f);
            const float radians = degrees * Mathf::Deg2Rad;
            points.emplace_back(c.x + r * std::cos(radians), c.y + r * std::sin(radians));
        }
    }
}

int CornerSegments(float radiusPixels) {
    if (!(radiusPixels > 0.0f)) return 1;
    // A chord of a quarter circle cut in n strays r (1 - cos(45 deg / n)) ~ 0.3 r / n^2 from the
    // arc: this keeps it within a quarter of a pixel, which the smoothed edge hides.
    return std::clamp(static_cast<int>(std::ceil(1.15f * std::sqrt(radiusPixels))), 2, kMaxCornerSegments);
}

void AddRoundedRect(UiGeometry& out, const Rect& rect, const RoundedFill& fill, const Color& colour,
                    const Matrix4x4& toWorld, const UiTexture& texture, const Rect& uvFrame) {
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    const float radius = std::clamp(fill.radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    const float feather = std::max(fill.feather, 0.0f);
    const int rings = feather > 0.0f ? std::max(fill.rings, 1) : 0;
    const float innermost = -feather * 0.5f;

    // Reused from call to call, so a steady UI allocates nothing frame after frame (main thread only).
    static std::vector<Vector2> inner, outer;
    static std::vector<ColorVertex> fan;

    // The solid core as a fan around the centre.
    RoundedOutline(rect, radius, innermost, fill.segments, inner);
    fan.clear();
    fan.push_back(Vertex(rect.center(), colour, toWorld, uvFrame));
    for (const Vector2& p : inner) fan.push_back(Vertex(p, colour, toWorld, uvFrame));
    fan.push_back(fan[1]);
    out.AddFan(fan.data(), fan.size(), texture);

    for (int ring = 0; ring < rings; ++ring) {
        const float t0 = static_cast<float>(ring) / static_cast<float>(rings);
        const float t1 = static_cast<float>(ring + 1) / static_cast<float>(rings);
        RoundedOutline(rect, radius, innermost + feather * t1, fill.segments, outer);
        Color from = colour, to = colour;
        from.a *= Remaining(t0);
        to.a *= Remaining(t1);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            const std::size_t next = (i + 1) % inner.size();
            const ColorVertex a = Vertex(inner[i], from, toWorld, uvFrame),
                              b = Vertex(inner[next], from, toWorld, uvFrame);
            const ColorVertex c = Vertex(outer[next], to, toWorld, uvFrame), d = Vertex(outer[i], to, toWorld, uvFrame);
            out.AddTriangle(a, b, c, texture);
            out.AddTriangle(a, c, d, texture);
        }
        std::swap(inner, outer);
    }
}

}  // namespace engine
