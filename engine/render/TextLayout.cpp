/*
 * Turns UTF-8 text into positioned glyph quads. LayoutText decodes the string, lets BreakLines
 * split it into index ranges, and then walks a pen along each line, adding a quad per glyph that
 * has a picture. Breaking and measuring happen in atlas pixels, and only the results are scaled to
 * layout units. MeasureWidth shares the decoding and the advance sums but does no wrapping.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <string>

#include "engine/render/FontAtlas.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A half-open range of indices into the decoded text, with its width in atlas pixels.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
};

// Column and Row depend on TextAnchor listing its values row by row, three to a row: value 5 is
// column 2, row 1, so middle right.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

float Advance(const FontAtlas& font, const std::u32string& text, std::size_t begin, std::size_t end) {
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i) width += font.glyph(text[i]).advance;
    return width;
}

// Greedy word wrap in atlas pixels; trailing spaces at a break are dropped.
std::vector<Line> BreakLines(const FontAtlas& font, const std::u32string& text, float maxWidth) {
    std::vector<Line> lines;
    std::size_t paragraph = 0;
    // The comparison includes text.size() so that a final line break yields an empty last line:
    // "a\n" makes two lines, and empty text makes one.
    while (paragraph <= text.size()) {
        std::size_t paragraphEnd = text.find(U'\n', paragraph);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = text.size();
        Line line{paragraph, paragraph, 0.0f};
        std::size_t word = paragraph;
        while (word < paragraphEnd) {
            // A word takes the spaces after it along, so consecutive words leave no gap: in "ab
            // cd" the first covers 0 to 3.
            std::size_t wordEnd = word;
            while (wordEnd < paragraphEnd && text[wordEnd] != U' ') ++wordEnd;
            while (wordEnd < paragraphEnd && text[wordEnd] == U' ') ++wordEnd;
            const float withWord = Advance(font, text, line.begin, wordEnd);
            // An empty line accepts its first word whatever the width, so an overlong word gets
            // its own line and no empty line is pushed ahead of it.
            if (line.end > line.begin && withWord > maxWidth) {
                lines.push_back(line);
                line = {word, wordEnd, Advance(font, text, word, wordEnd)};
            } else {
                line.end = wordEnd;
                line.width = withWord;
            }
            word = wordEnd;
        }
        while (line.end > line.begin && text[line.end - 1] == U' ') {
            --line.end;
            line.width -= font.glyph(U' ').advance;
        }
        lines.push_back(line);
        paragraph = paragraphEnd + 1;
    }
    return lines;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character.
        const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // The sign is tested first because -1 would wrap to a huge index in the cast. The second
        // test catches a sequence cut off by the end of the text.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, and each continuation byte adds six more. C3 A9
        // gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t cp = static_cast<char32_t>(lead & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Skips only the lead byte, so the bytes after it are decoded afresh and a plain
            // letter behind a broken sequence survives.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

float MeasureWidth(const FontAtlas& font, std::string_view utf8, float fontSize) {
    const std::u32string text = DecodeUtf8(utf8);
    float widest = 0.0f;
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find(U'\n', begin);
        if (end == std::u32string::npos) end = text.size();
        widest = std::max(widest, Advance(font, text, begin, end));
        begin = end + 1;
    }
    return widest * fontSize / static_cast<float>(font.pixelHeight());
}

void LayoutText(const FontAtlas& font, std::string_view utf8, float fontSize, const Rect& rect, TextAnchor alignment,
                std::vector<GlyphQuad>& out) {
    if (fontSize <= 0.0f || utf8.empty()) return;
    const float scale = fontSize / static_cast<float>(font.pixelHeight());  // layout units per atlas pixel
    const std::u32string text = DecodeUtf8(utf8);
    // Dividing by scale brings the rectangle's width into atlas pixels: at scale 0.5, 200 units
    // allow 400 pixels.
    const std::vector<Line> lines = BreakLines(font, text, rect.width / scale);

    const float lineHeight = font.lineHeight() * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // With y up, this is the block's upper edge, and lines are stacked downwards from it. Nothing
    // is clipped, so a block taller than the rectangle runs past it.
    const float top = Row(alignment) == 0   ? rect.yMax()
                      : Row(alignment) == 1 ? rect.center().y + blockHeight * 0.5f
                                            : rect.yMin() + blockHeight;
    const float inverseWidth = 1.0f / static_cast<float>(font.width());
    const float inverseHeight = 1.0f / static_cast<float>(font.height());

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const float lineWidth = line.width * scale;
        float penX = Column(alignment) == 0   ? rect.xMin()
                     : Column(alignment) == 1 ? rect.center().x - lineWidth * 0.5f
                                              : rect.xMax() - lineWidth;
        const float baseline = top - static_cast<float>(n) * lineHeight - font.ascent() * scale;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const FontAtlas::Glyph& g = font.glyph(text[i]);
            // Glyphs with an empty box, such as a space usually has, add no quad but still move
            // the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                const float left = penX + g.xOffset * scale;
                // yOffset counts downwards from the baseline, so a negative one puts the glyph's
                // top above it: -30 at scale 0.5 is 15 units up.
                const float boxTop = baseline - g.yOffset * scale;
                const float width = (g.x1 - g.x0) * scale;
                const float height = (g.y1 - g.y0) * scale;
                out.push_back({Rect(left, boxTop - height, width, height),
                               {g.x0 * inverseWidth, g.y0 * inverseHeight},
                               {g.x1 * inverseWidth, g.y1 * inverseHeight}});
            }
            penX += g.advance * scale;
        }
    }
}

}  // namespace engine
