#pragma once

#include <array>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Image.h"

namespace engine {

class Icon;
class RectTransform;
class Shadow;
class Text;

// The visible part of an image's rectangle as a convex polygon (a fan around its first point):
// the whole rectangle for simple images; for filled ones the share `fillAmount` of it, growing from
// the fill origin (horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: clockwise around
// the centre from 0 bottom, 1 right, 2 top, 3 left). Empty when nothing shows.
struct FillPolygon {
    std::array<Vector2, 8> points{};
    std::size_t count = 0;
};
FillPolygon ComputeFillPolygon(const Rect& rect, Image::Type type, Image::FillMethod method, int origin, float amount);

// Appends UI elements to a frame's geometry, in the space `toWorld` maps their local rectangles to
// (screen pixels for screen-space canvases). `pixelsPerUnit` is how many screen pixels one unit of
// the element covers: it sizes the smoothed edge of rounded images and the bake of glyphs, so they
// are sharp. With `snapToPixels` (screen-space canvases) each glyph starts on a whole pixel.
class CanvasGeometryBuilder {
public:
    void AddImage(UiGeometry& out, const Image& image, const Rect& rect, const Matrix4x4& toWorld, float pixelsPerUnit);
    void AddImageShadow(UiGeometry& out, const Shadow& shadow, const Image& image, const Rect& rect,
                        const Matrix4x4& toWorld, float pixelsPerUnit);
    void AddText(UiGeometry& out, const Text& text, const Rect& rect, const Matrix4x4& toWorld, float pixelsPerUnit,
                 bool snapToPixels, const Color& colour);
    // Without the icon font (or the icon in it) the icon's fallback text takes its place.
    void AddIcon(UiGeometry& out, const Icon& icon, const Rect& rect, const Matrix4x4& toWorld, float pixelsPerUnit,
                 bool snapToPixels, const Color& colour);

private:
    void AddFallbackText(UiGeometry& out, const std::string& text, const Color& colour, const Rect& rect,
                         const Matrix4x4& toWorld, float pixelsPerUnit, bool snapToPixels);
    void AddString(UiGeometry& out, const std::string& text, float fontSize, FontStyle style, TextAnchor alignment,
                   const Color& colour, const Rect& rect, const Matrix4x4& toWorld, float pixelsPerUnit,
                   bool snapToPixels);

    std::vector<GlyphQuad> m_glyphs;  // reused between texts
};

}  // namespace engine
