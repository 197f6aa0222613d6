/*
 * Turns UI images, their shadows, icons and text into coloured vertices appended to a UiGeometry.
 * Shapes are worked out in the element's own units and toWorld is applied as vertices are made;
 * pixelsPerUnit sets glyph bake sizes, edge smoothing and corner detail. Images become a fill
 * polygon, or a rounded rectangle when the visible part is still a rectangle. Icons and strings
 * pick a font atlas of the matching pixel size, and an icon without a glyph falls back to a word.
 * Strings share one glyph buffer in the builder, so a builder serves one call at a time.
 */
#include "engine/render/CanvasGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/CanvasGeometryShapes.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/IconCodePoints.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kFullCircle = 360.0f;

// Where a ray from the centre at `degrees` (counter-clockwise from +x) leaves the rectangle.
Vector2 BoundaryPoint(const Rect& rect, float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(radians), dy = std::sin(radians);
    const float halfW = rect.width * 0.5f, halfH = rect.height * 0.5f;
    // Distances along the ray to the vertical and horizontal sides it heads for; the smaller one
    // is reached first. A ray nearly parallel to a side does not get there, hence infinity. In the
    // unit square 45 degrees gives about 0.707 for both and so the corner (1, 1).
    const float tx = std::fabs(dx) > 1e-6f ? halfW / std::fabs(dx) : INFINITY;
    const float ty = std::fabs(dy) > 1e-6f ? halfH / std::fabs(dy) : INFINITY;
    const float t = std::min(tx, ty);
    const Vector2 c = rect.center();
    return {std::clamp(c.x + dx * t, rect.xMin(), rect.xMax()), std::clamp(c.y + dy * t, rect.yMin(), rect.yMax())};
}

// Runs bottom-left, top-left, top-right, bottom-right; VisibleRect relies on points 0 and 2 being
// opposite corners.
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
    // Adding two turns keeps the dividend positive, as fmod keeps its sign. From the bottom with
    // amount 0.5, start is -90 and sweep 180: the corners at 45, 135, 225 and 315 get offsets 225,
    // 135, 45 and 315, so 135 and 45 are kept and sorted to 45, 135. The polygon then covers the
    // left half.
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        const float offset = std::fmod(start - corner + 2.0f * kFullCircle, kFullCircle);
        // Both ends are excluded because the start and end points are added anyway: at amount
        // 0.125 the sweep ends on the corner at offset 45, which would otherwise appear twice.
        if (!(offset > 0.0f && offset < sweep)) continue;
        // Insertion sort, since the corners are visited by angle and not in the order the sweep
        // meets them.
        std::size_t at = corners++;
        for (; at > 0 && offsets[at - 1] > offset; --at) offsets[at] = offsets[at - 1];
        offsets[at] = offset;
    }

    FillPolygon p;
    auto add = [&](Vector2 unit) {
        p.points[p.count++] = {rect.x + unit.x * rect.width, rect.y + unit.y * rect.height};
    };
    // The centre goes first, so a fan from it also covers sweeps past half a turn, whose outline
    // is concave.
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
            // Origin 1 anchors the fill at the right edge, other values at the left: from x 0,
            // width 200 and amount 0.25 show 150 to 200 or 0 to 50.
            const float w = rect.width * amount;
            return Quad(Rect(origin == 1 ? rect.xMax() - w : rect.xMin(), rect.yMin(), w, rect.height));
        }
        case Image::FillMethod::Vertical: {
            const float h = rect.height * amount;
            return Quad(Rect(rect.xMin(), origin == 1 ? rect.yMax() - h : rect.yMin(), rect.width, h));
        }
        case Image::FillMethod::Radial360: return Radial(rect, origin, amount);
    }
    return {};
}

namespace {

// The rectangle a rounded image shows: simple and linear fills are rectangles; radial fills are not.
bool VisibleRect(const Image& image, const Rect& rect, Rect& visible) {
    // False tells AddImage to draw the plain polygon and AddImageShadow to draw nothing.
    if (image.type() == Image::Type::Filled && image.fillMethod() == Image::FillMethod::Radial360 &&
        image.fillAmount() < 1.0f)
        return false;
    const FillPolygon polygon =
        ComputeFillPolygon(rect, image.type(), image.fillMethod(), image.fillOrigin(), image.fillAmount());
    if (polygon.count < 3) {
        visible = Rect(rect.x, rect.y, 0.0f, 0.0f);
        return true;
    }
    visible = Rect::MinMaxRect(polygon.points[0].x, polygon.points[0].y, polygon.points[2].x, polygon.points[2].y);
    return true;
}

UiTexture TextureOf(const Image& image) {
    UiTexture texture;
    if (!image.sprite().empty()) {
        texture.kind = UiTexture::Kind::Sprite;
        // Only a pointer is kept, so the image's sprite must outlive the use of the geometry.
        texture.sprite = &image.sprite();
    }
    return texture;
}

// Screen-space layouts that are neither rotated nor mirrored can put glyphs on whole pixels.
bool AxisAligned(const Matrix4x4& toWorld) {
    const Vector3 x = toWorld.MultiplyVector(Vector3::right()), y = toWorld.MultiplyVector(Vector3::up());
    // The limits scale with the axes, so the test allows the same tiny slant at every scale; a
    // mirrored axis fails the sign test.
    return x.x > 0.0f && y.y > 0.0f && std::fabs(x.y) < 1e-4f * x.x && std::fabs(y.x) < 1e-4f * y.y;
}

// The pixel height to bake text `size` units tall at, and the size to lay it out at so that one
// atlas texel covers exactly one screen pixel (the text then grows by under half a pixel).
struct Bake {
    int pixels = 0;
    float layoutSize = 0.0f;
};
// For example size 14 at 1.3 pixels per unit wants 18.2 pixels, bakes 18 and lays out at about
// 13.85. Below one pixel or above the largest bake the size stays as asked, so texels and pixels
// no longer match there.
Bake BakeFor(float size, float pixelsPerUnit) {
    const float wanted = size * pixelsPerUnit;
    const float rounded = std::round(wanted);
    if (!(pixelsPerUnit > 0.0f) || rounded < 1.0f) return {static_cast<int>(rounded), size};
    if (rounded > static_cast<float>(FontLibrary::kMaxPixelHeight)) return {FontLibrary::kMaxPixelHeight, size};
    return {static_cast<int>(rounded), rounded / pixelsPerUnit};
}

void AddGlyph(UiGeometry& out, const Rect& box, Vector2 uvTopLeft, Vector2 uvBottomRight, const Color& colour,
              const Matrix4x4& toWorld, bool snap, const UiTexture& texture) {
    ColorVertex quad[4] = {
        {toWorld.MultiplyPoint3x4(Vector3(box.xMin(), box.yMin(), 0.0f)), {uvTopLeft.x, uvBottomRight.y}, colour},
        {toWorld.MultiplyPoint3x4(Vector3(box.xMin(), box.yMax(), 0.0f)), {uvTopLeft.x, uvTopLeft.y}, colour},
        {toWorld.MultiplyPoint3x4(Vector3(box.xMax(), box.yMax(), 0.0f)), {uvBottomRight.x, uvTopLeft.y}, colour},
        {toWorld.MultiplyPoint3x4(Vector3(box.xMax(), box.yMin(), 0.0f)), {uvBottomRight.x, uvBottomRight.y}, colour}};
    if (snap) {
        // One shift for all four corners keeps the glyph's size: a top-left at (10.3, 20.6) moves
        // the quad by (-0.3, 0.4).
        const Vector3 topLeft = quad[1].position;
        const Vector3 shift(std::round(topLeft.x) - topLeft.x, std::round(topLeft.y) - topLeft.y, 0.0f);
        for (ColorVertex& v : quad) v.position = v.position + shift;
    }
    out.AddFan(quad, 4, texture);
}

}  // namespace

void CanvasGeometryBuilder::AddImage(UiGeometry& out, const Image& image, const Rect& rect, const Matrix4x4& toWorld,
                                     float pixelsPerUnit) {
    if (image.color().a <= 0.0f) return;
    const UiTexture texture = TextureOf(image);
    Rect visible;
    if (image.cornerRadius() > 0.0f && VisibleRect(image, rect, visible)) {
        RoundedFill fill;
        fill.radius = image.cornerRadius();
        fill.feather = pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 0.0f;  // about a pixel of smoothed edge
        // Limited to half the shorter side and taken in pixels, so detail follows the corner's
        // size on screen.
        fill.segments =
            CornerSegments(std::min(fill.radius, std::min(visible.width, visible.height) * 0.5f) * pixelsPerUnit);
        AddRoundedRect(out, visible, fill, image.color(), toWorld, texture, rect);
        return;
    }
    const FillPolygon polygon =
        ComputeFillPolygon(rect, image.type(), image.fillMethod(), image.fillOrigin(), image.fillAmount());
    if (polygon.count < 3) return;
    // Eight is enough: a radial polygon has at most seven points, the centre, both ends of the
    // sweep and four corners.
    std::array<ColorVertex, 8> vertices{};
    for (std::size_t i = 0; i < polygon.count; ++i) {
        // Measured against the whole rect, not the polygon: a quarter filled from the left shows u
        // 0 to 0.25, so the picture is cropped and not squeezed.
        const Vector2 p = polygon.points[i];
        // Images are stored top row first, so v runs down the rectangle.
        const Vector2 uv(rect.width > 0 ? (p.x - rect.xMin()) / rect.width : 0.0f,
                         rect.height > 0 ? (rect.yMax() - p.y) / rect.height : 0.0f);
        vertices[i] = {toWorld.MultiplyPoint3x4(Vector3(p.x, p.y, 0.0f)), uv, image.color()};
    }
    out.AddFan(vertices.data(), polygon.count, texture);
}

void CanvasGeometryBuilder::AddImageShadow(UiGeometry& out, const Shadow& shadow, const Image& image, const Rect& rect,
                                           const Matrix4x4& toWorld, float pixelsPerUnit) {
    Rect visible;
    if (!VisibleRect(image, rect, visible) || visible.width <= 0.0f || visible.height <= 0.0f) return;
    Color colour = shadow.effectColor();
    // A fading image takes its shadow along.
    colour.a *= image.color().a;
    if (colour.a <= 0.0f) return;
    const Vector2 d = shadow.effectDistance();
    RoundedFill fill;
    fill.radius = image.cornerRadius();
    fill.feather = shadow.softness() * 2.0f + (pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 0.0f);
    fill.rings = 3;
    // A blurred outline hides its chords: half the segments of a sharp one do.
    fill.segments = std::max(2, CornerSegments((fill.radius + fill.feather * 0.5f) * pixelsPerUnit) / 2);
    AddRoundedRect(out, Rect(visible.x + d.x, visible.y + d.y, visible.width, visible.height), fill, colour, toWorld,
                   UiTexture{}, rect);
}

void CanvasGeometryBuilder::AddText(UiGeometry& out, const Text& text, const Rect& rect, const Matrix4x4& toWorld,
                                    float pixelsPerUnit, bool snapToPixels, const Color& colour) {
    if (text.fontSize() <= 0) return;
    AddString(out, text.text(), static_cast<float>(text.fontSize()), text.bold() ? FontStyle::Bold : FontStyle::Regular,
              text.alignment(), colour, rect, toWorld, pixelsPerUnit, snapToPixels);
}

void CanvasGeometryBuilder::AddIcon(UiGeometry& out, const Icon& icon, const Rect& rect, const Matrix4x4& toWorld,
                                    float pixelsPerUnit, bool snapToPixels, const Color& colour) {
    const float side = std::min(rect.width, rect.height);
    if (!(side > 0.0f)) return;
    const Bake bake = BakeFor(side, pixelsPerUnit);
    const FontAtlas* font = FontLibrary::Atlas(bake.pixels, FontStyle::Icons);
    const FontAtlas::Glyph* g = font ? font->find(IconCodePoint(icon.glyph())) : nullptr;
    if (!g) {
        AddFallbackText(out, icon.fallbackText(), colour, rect, toWorld, pixelsPerUnit, snapToPixels);
        return;
    }
    // A glyph with no ink draws nothing and takes no fallback word.
    if (g->x1 <= g->x0 || g->y1 <= g->y0) return;
    // Turns atlas pixels into layout units: a side of 24 at 2 pixels per unit bakes 48, and 24 /
    // 48 makes a texel half a unit, one screen pixel.
    const float scale = bake.layoutSize / static_cast<float>(font->pixelHeight());
    const float width = (g->x1 - g->x0) * scale, height = (g->y1 - g->y0) * scale;
    const Vector2 c = rect.center();
    const float inverseWidth = 1.0f / static_cast<float>(font->width()),
                inverseHeight = 1.0f / static_cast<float>(font->height());
    AddGlyph(out, Rect(c.x - width * 0.5f, c.y - height * 0.5f, width, height),
             {g->x0 * inverseWidth, g->y0 * inverseHeight}, {g->x1 * inverseWidth, g->y1 * inverseHeight}, colour,
             toWorld, snapToPixels && AxisAligned(toWorld), UiTexture{UiTexture::Kind::Font, nullptr, font});
}

void CanvasGeometryBuilder::AddFallbackText(UiGeometry& out, const std::string& text, const Color& colour,
                                            const Rect& rect, const Matrix4x4& toWorld, float pixelsPerUnit,
                                            bool snapToPixels) {
    if (text.empty()) return;
    // As large as reads well in the icon's box, smaller where the word is wider than the box.
    constexpr float kShareOfHeight = 0.42f, kShareOfWidth = 0.92f;
    float size = rect.height * kShareOfHeight;
    // Scaling by allowed over measured width shrinks a long word: in a 40 by 40 box size starts at
    // 16.8, and a width of 50 against the allowed 36.8 lowers it to about 12.4. Without an atlas
    // the size is kept.
    if (const FontAtlas* font = FontLibrary::Atlas(BakeFor(size, pixelsPerUnit).pixels, FontStyle::Bold)) {
        const float width = MeasureWidth(*font, text, size);
        if (width > rect.width * kShareOfWidth) size *= rect.width * kShareOfWidth / width;
    }
    AddString(out, text, size, FontStyle::Bold, TextAnchor::MiddleCenter, colour, rect, toWorld, pixelsPerUnit,
              snapToPixels);
}

void CanvasGeometryBuilder::AddString(UiGeometry& out, const std::string& text, float fontSize, FontStyle style,
                                      TextAnchor alignment, const Color& colour, const Rect& rect,
                                      const Matrix4x4& toWorld, float pixelsPerUnit, bool snapToPixels) {
    if (text.empty() || fontSize <= 0.0f) return;
    const Bake bake = BakeFor(fontSize, pixelsPerUnit);
    const FontAtlas* font = FontLibrary::Atlas(bake.pixels, style);
    if (!font) return;
    // The buffer is a member reused by every string, so glyphs of the previous one must go first.
    m_glyphs.clear();
    LayoutText(*font, text, bake.layoutSize, rect, alignment, m_glyphs);

    const UiTexture texture{UiTexture::Kind::Font, nullptr, font};
    const bool snap = snapToPixels && AxisAligned(toWorld);
    for (const GlyphQuad& g : m_glyphs)
        AddGlyph(out, g.box, g.uvTopLeft, g.uvBottomRight, colour, toWorld, snap, texture);
}

}  // namespace engine
