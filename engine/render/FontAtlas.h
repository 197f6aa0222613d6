#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// One font at one pixel height, the glyphs of a set of code points packed into a single-channel
// coverage bitmap. Metrics are in pixels with y down inside a glyph box, as the baker gives them.
class FontAtlas {
public:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box in the bitmap, pixels
        float xOffset = 0, yOffset = 0;        // from the pen on the baseline to the box's top-left
        float advance = 0;
    };

    // Code points 32..255: what the UI's texts are written in.
    static std::span<const char32_t> Latin1();

    // Throws std::runtime_error when the data is not a font the baker can read.
    FontAtlas(const std::vector<unsigned char>& fontFile, int pixelHeight,
              std::span<const char32_t> codePoints = Latin1());

    int pixelHeight() const { return m_pixelHeight; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }  // negative: below the baseline
    float lineHeight() const { return m_ascent - m_descent + m_lineGap; }
    // Code points that were not baked draw as '?' (as nothing where '?' was not baked either).
    const Glyph& glyph(char32_t codePoint) const;
    // Null when the code point was not baked.
    const Glyph* find(char32_t codePoint) const;

private:
    int m_pixelHeight;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::vector<char32_t> m_codePoints;  // ascending, parallel to m_glyphs
    std::vector<Glyph> m_glyphs;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0;
};

// The faces the UI draws with: DejaVu Sans (regular and bold) for text, Material Icons for icons.
enum class FontStyle { Regular, Bold, Icons };

// The UI's fonts from the system, baked once per face and pixel height on first use.
class FontLibrary {
public:
    // Null when the face cannot be found or read (logged once per face); text is then not drawn,
    // icons fall back to text. Bold text falls back to the regular face where the bold one is
    // missing. Icon atlases hold the icons of IconGlyph.
    static const FontAtlas* Atlas(int pixelHeight, FontStyle style = FontStyle::Regular);
    // Where a face's file is on this machine; empty when it is not installed.
    static std::filesystem::path FindDefaultFont(FontStyle style = FontStyle::Regular);
    // Looks for the faces' files only in `folder` from now on (a build that ships its own fonts);
    // call before the first text is drawn.
    static void UseFontFolder(std::filesystem::path folder);
    // The largest pixel height baked; taller text is drawn from it, magnified.
    static constexpr int kMaxPixelHeight = 320;
};

}  // namespace engine
