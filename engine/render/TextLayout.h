#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Text.h"

namespace engine {

class FontAtlas;

// One glyph placed in the layout's space (y up) with its part of the atlas (v grows downwards).
struct GlyphQuad {
    Rect box;
    Vector2 uvTopLeft;
    Vector2 uvBottomRight;
};

// Lays UTF-8 `text` out in `rect` with the font `fontSize` units high: explicit line breaks, words
// wrapped at the rectangle's width (a word wider than that keeps a line to itself), the block placed
// by `alignment`. Appends one quad per visible glyph to `out`.
void LayoutText(const FontAtlas& font, std::string_view text, float fontSize, const Rect& rect, TextAnchor alignment,
                std::vector<GlyphQuad>& out);

// Width of the widest line of `text` (explicit breaks only) with the font `fontSize` units high.
float MeasureWidth(const FontAtlas& font, std::string_view text, float fontSize);

// Code points of UTF-8 text; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
