#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <memory>
#include <stdexcept>
#include <string>

#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMinPixelHeight = 6;
constexpr int kMaxPixelHeight = 160;
constexpr int kMaxAtlasSide = 4096;

}  // namespace

FontAtlas::FontAtlas(const std::vector<unsigned char>& fontFile, int pixelHeight)
    : m_pixelHeight(std::clamp(pixelHeight, kMinPixelHeight, kMaxPixelHeight)) {
    stbtt_fontinfo info;
    const int offset = fontFile.empty() ? -1 : stbtt_GetFontOffsetForIndex(fontFile.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, fontFile.data(), offset)) throw std::runtime_error("not a TrueType font");

    constexpr int count = static_cast<int>(kLast - kFirst + 1);
    std::array<stbtt_bakedchar, count> baked{};
    // Grow the square bitmap until every glyph fits; the baker reports a shortfall as a negative count.
    for (int side = 128;; side *= 2) {
        if (side > kMaxAtlasSide) throw std::runtime_error("font glyphs do not fit an atlas");
        m_pixels.assign(static_cast<std::size_t>(side) * side, 0);
        const int rows = stbtt_BakeFontBitmap(fontFile.data(), offset, static_cast<float>(m_pixelHeight), m_pixels.data(),
                                              side, side, static_cast<int>(kFirst), count, baked.data());
        if (rows > 0) {
            m_width = m_height = side;
            break;
        }
    }
    m_glyphs.reserve(count);
    for (const auto& b : baked)
        m_glyphs.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                            static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(m_pixelHeight));
    m_ascent = static_cast<float>(ascent) * scale;
    m_descent = static_cast<float>(descent) * scale;
    m_lineGap = static_cast<float>(lineGap) * scale;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t codePoint) const {
    if (codePoint < kFirst || codePoint > kLast) codePoint = U'?';
    return m_glyphs[codePoint - kFirst];
}

std::filesystem::path FontLibrary::FindDefaultFont(FontStyle style) {
    const bool bold = style == FontStyle::Bold;
    const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    static const std::array<const char*, 3> kKnownFolders{"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                                          "/usr/share/fonts/dejavu/"};
    std::error_code ec;
    for (const char* folder : kKnownFolders)
        if (const std::filesystem::path place = folder + file; std::filesystem::is_regular_file(place, ec)) return place;
    // Elsewhere fontconfig knows; the command is fixed text, nothing from outside goes into it.
    const char* command = bold ? "fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null" : "fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
    if (!pipe) return {};
    std::array<char, 512> buffer{};
    const std::size_t length = std::fread(buffer.data(), 1, buffer.size() - 1, pipe.get());
    const std::filesystem::path found(std::string(buffer.data(), length));
    return !found.empty() && std::filesystem::is_regular_file(found, ec) ? found : std::filesystem::path{};
}

namespace {

std::vector<unsigned char> ReadFontFile(const std::filesystem::path& path) {
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

const FontAtlas* FontLibrary::Atlas(int pixelHeight, FontStyle style) {
    static const std::vector<unsigned char> regularFile = [] {
        auto bytes = ReadFontFile(FindDefaultFont(FontStyle::Regular));
        if (bytes.empty()) Log::Warning("no UI font found (DejaVu Sans); text is not drawn");
        return bytes;
    }();
    static const std::vector<unsigned char> boldFile = [] {
        auto bytes = ReadFontFile(FindDefaultFont(FontStyle::Bold));
        if (bytes.empty() && !regularFile.empty()) Log::Warning("no bold UI font found (DejaVu Sans Bold); bold text is drawn regular");
        return bytes;
    }();
    static std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>> atlases;
    static bool regularUnusable = false;
    static bool boldUnusable = false;
    if (regularFile.empty() || regularUnusable) return nullptr;

    const bool bold = style == FontStyle::Bold && !boldFile.empty() && !boldUnusable;
    pixelHeight = std::clamp(pixelHeight, kMinPixelHeight, kMaxPixelHeight);
    const std::pair<bool, int> key(bold, pixelHeight);
    auto& atlas = atlases[key];
    if (!atlas) {
        try {
            atlas = std::make_unique<FontAtlas>(bold ? boldFile : regularFile, pixelHeight);
        } catch (const std::runtime_error& e) {
            atlases.erase(key);
            if (!bold) {
                Log::Warning(std::string("UI font unusable: ") + e.what() + "; text is not drawn");
                regularUnusable = true;
                return nullptr;
            }
            Log::Warning(std::string("bold UI font unusable: ") + e.what() + "; bold text is drawn regular");
            boldUnusable = true;
            return Atlas(pixelHeight, FontStyle::Regular);
        }
    }
    return atlas.get();
}

}  // namespace engine
