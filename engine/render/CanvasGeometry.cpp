#include "engine/render/CanvasGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kFullCircle = 360.0f;

// Where a ray from the centre at `degrees` (counter-clockwise from +x) leaves the rectangle.
Vector2 BoundaryPoint(const Rect& rect, float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(radians), dy = std::sin(radians);
    const float halfW = rect.width * 0.5f, halfH = rect.height * 0.5f;
    const float tx = std::fabs(dx) > 1e-6f ? halfW / std::fabs(dx) : INFINITY;
    const float ty = std::fabs(dy) > 1e-6f ? halfH / std::fabs(dy) : INFINITY;
    const float t = std::min(tx, ty);
    const Vector2 c = rect.center();
    return {std::clamp(c.x + dx * t, rect.xMin(), rect.xMax()), std::clamp(c.y + dy * t, rect.yMin(), rect.yMax())};
}

FillPolygon Quad(const Rect& r) {
    FillPolygon p;
    p.points[0] = {r.xMin(), r.yMin()};
    p.points[1] = {r.xMin(), r.yMax()};
    p.points[2] = {r.xMax(), r.yMax()};
    p.points[3] = {r.xMax(), r.yMin()};
    p.count = 4;
    return p;
}

// The sweep runs in the image's own unit square, so the angle covers the same share of the
// picture whatever the rectangle's proportions.
FillPolygon Radial(const Rect& rect, int origin, float amount) {
    static constexpr std::array<float, 4> kStartDegrees{-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    static constexpr Rect kUnit(0.0f, 0.0f, 1.0f, 1.0f);
    const float start = kStartDegrees[static_cast<std::size_t>(std::clamp(origin, 0, 3))];
    const float sweep = amount * kFullCircle;

    // Corners met on the way, as clockwise offsets from the start.
    std::array<float, 4> offsets{};
    std::size_t corners = 0;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        const float offset = std::fmod(start - corner + 2.0f * kFullCircle, kFullCircle);
        if (!(offset > 0.0f && offset < sweep)) continue;
        std::size_t at = corners++;
        for (; at > 0 && offsets[at - 1] > offset; --at) offsets[at] = offsets[at - 1];
        offsets[at] = offset;
    }

    FillPolygon p;
    auto add = [&](Vector2 unit) { p.points[p.count++] = {rect.x + unit.x * rect.width, rect.y + unit.y * rect.height}; };
    add(kUnit.center());
    add(BoundaryPoint(kUnit, start));
    for (std::size_t i = 0; i < corners; ++i) add(BoundaryPoint(kUnit, start - offsets[i]));
    add(BoundaryPoint(kUnit, start - sweep));
    return p;
}

}  // namespace

FillPolygon ComputeFillPolygon(const Rect& rect, Image::Type type, Image::FillMethod method, int origin, float amount) {
    amount = Mathf::Clamp01(amount);
    if (type == Image::Type::Simple || amount >= 1.0f) return Quad(rect);
    if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return {};
    switch (method) {
        case Image::FillMethod::Horizontal: {
            const float w = rect.width * amount;
            return Quad(Rect(origin == 1 ? rect.xMax() - w : rect.xMin(), rect.yMin(), w, rect.height));
        }
        case Image::FillMethod::Vertical: {
            const float h = rect.height * amount;
            return Quad(Rect(rect.xMin(), origin == 1 ? rect.yMax() - h : rect.yMin(), rect.width, h));
        }
        case Image::FillMethod::Radial360:
            return Radial(rect, origin, amount);
    }
    return {};
}

void CanvasGeometryBuilder::AddImage(UiGeometry& out, const Image& image, const Rect& rect, const Matrix4x4& toWorld) {
    const FillPolygon polygon =
        ComputeFillPolygon(rect, image.type(), image.fillMethod(), image.fillOrigin(), image.fillAmount());
    if (polygon.count < 3) return;
    UiTexture texture;
    if (!image.sprite().empty()) {
        texture.kind = UiTexture::Kind::Sprite;
        texture.sprite = &image.sprite();
    }
    std::array<ColorVertex, 8> vertices{};
    for (std::size_t i = 0; i < polygon.count; ++i) {
        const Vector2 p = polygon.points[i];
        // Images are stored top row first, so v runs down the rectangle.
        const Vector2 uv(rect.width > 0 ? (p.x - rect.xMin()) / rect.width : 0.0f,
                         rect.height > 0 ? (rect.yMax() - p.y) / rect.height : 0.0f);
        vertices[i] = {toWorld.MultiplyPoint3x4(Vector3(p.x, p.y, 0.0f)), uv, image.color()};
    }
    out.AddFan(vertices.data(), polygon.count, texture);
}

void CanvasGeometryBuilder::AddText(UiGeometry& out, const Text& text, const Rect& rect, const Matrix4x4& toWorld, float pixelsPerUnit) {
    if (text.text().empty() || text.fontSize() <= 0) return;
    const int bakeSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * pixelsPerUnit));
    const FontAtlas* font = FontLibrary::Atlas(bakeSize, text.bold() ? FontStyle::Bold : FontStyle::Regular);
    if (!font) return;
    m_glyphs.clear();
    LayoutText(*font, text.text(), static_cast<float>(text.fontSize()), rect, text.alignment(), m_glyphs);

    const UiTexture texture{UiTexture::Kind::Font, nullptr, font};
    const Color colour = text.color();
    for (const GlyphQuad& g : m_glyphs) {
        auto corner = [&](float x, float y, float u, float v) {
            return ColorVertex{toWorld.MultiplyPoint3x4(Vector3(x, y, 0.0f)), {u, v}, colour};
        };
        const ColorVertex quad[4] = {corner(g.box.xMin(), g.box.yMin(), g.uvTopLeft.x, g.uvBottomRight.y),
                                     corner(g.box.xMin(), g.box.yMax(), g.uvTopLeft.x, g.uvTopLeft.y),
                                     corner(g.box.xMax(), g.box.yMax(), g.uvBottomRight.x, g.uvTopLeft.y),
                                     corner(g.box.xMax(), g.box.yMin(), g.uvBottomRight.x, g.uvBottomRight.y)};
        out.AddFan(quad, 4, texture);
    }
}

}  // namespace engine
