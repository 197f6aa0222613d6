#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// One font at one pixel height, its glyphs for code points 32..255 baked into a single-channel
// coverage bitmap. Metrics are in pixels with y down inside a glyph box, as the baker gives them.
class FontAtlas {
public:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box in the bitmap, pixels
        float xOffset = 0, yOffset = 0;        // from the pen on the baseline to the box's top-left
        float advance = 0;
    };

    static constexpr char32_t kFirst = 32;
    static constexpr char32_t kLast = 255;

    // Throws std::runtime_error when the data is not a font the baker can read.
    FontAtlas(const std::vector<unsigned char>& fontFile, int pixelHeight);

    int pixelHeight() const { return m_pixelHeight; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }  // negative: below the baseline
    float lineHeight() const { return m_ascent - m_descent + m_lineGap; }
    // Code points outside the baked range draw as '?'.
    const Glyph& glyph(char32_t codePoint) const;

private:
    int m_pixelHeight;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::vector<Glyph> m_glyphs;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0;
};

enum class FontStyle { Regular, Bold };

// The UI font (the system's DejaVu Sans, regular and bold), baked once per style and pixel height
// on first use.
class FontLibrary {
public:
    // Null when no font file can be found (logged once); text is then not drawn. Bold text falls
    // back to the regular face where the bold one is not installed.
    static const FontAtlas* Atlas(int pixelHeight, FontStyle style = FontStyle::Regular);
    // Where the UI font's face is on this machine; empty when it is not installed.
    static std::filesystem::path FindDefaultFont(FontStyle style = FontStyle::Regular);
};

}  // namespace engine
