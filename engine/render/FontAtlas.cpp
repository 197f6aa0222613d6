/*
 * Finds the UI's font files on the machine and bakes them into glyph bitmaps with stb_truetype. A
 * request for an atlas clamps the pixel height, goes to the cache of its face and bakes there on
 * the first request for that height; later requests get the same object. A face's file is read
 * when its cache is first built, so a font folder set after that no longer affects the face.
 * Baking errors are thrown as std::runtime_error, and the cache turns them into one logged warning
 * and a null atlas.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/IconCodePoints.h"

namespace engine {

namespace {

// Clamped in the library as well as in the atlas, because the cache is keyed by height: otherwise
// requests for 3 and 6 would bake two equal atlases.
constexpr int kMinPixelHeight = 6;
// Sides double from 128, so this is the sixth and last size tried.
constexpr int kMaxAtlasSide = 4096;
constexpr int kGlyphPadding = 1;  // texels between glyphs, so filtering never reaches a neighbour

}  // namespace

std::span<const char32_t> FontAtlas::Latin1() {
    // Static, so the returned span stays valid; the last entry is 32 + 223 = 255.
    static const std::array<char32_t, 224> points = [] {
        std::array<char32_t, 224> all{};
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<char32_t>(32 + i);
        return all;
    }();
    return points;
}

FontAtlas::FontAtlas(const std::vector<unsigned char>& fontFile, int pixelHeight, std::span<const char32_t> codePoints)
    : m_pixelHeight(std::clamp(pixelHeight, kMinPixelHeight, FontLibrary::kMaxPixelHeight)),
      m_codePoints(codePoints.begin(), codePoints.end()) {
    stbtt_fontinfo info;
    const int offset = fontFile.empty() ? -1 : stbtt_GetFontOffsetForIndex(fontFile.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, fontFile.data(), offset)) throw std::runtime_error("not a TrueType font");
    // find() needs ascending order for its binary search, and duplicates would pack the same glyph
    // twice.
    std::sort(m_codePoints.begin(), m_codePoints.end());
    m_codePoints.erase(std::unique(m_codePoints.begin(), m_codePoints.end()), m_codePoints.end());

    // The baker takes ints and fills one packed entry per code point in the same order, which
    // keeps m_glyphs parallel to m_codePoints.
    std::vector<int> asked(m_codePoints.begin(), m_codePoints.end());
    std::vector<stbtt_packedchar> packed(asked.size());
    stbtt_pack_range range{};
    // A positive size spans ascent to descent, the same measure stbtt_ScaleForPixelHeight uses
    // below, so glyph boxes and line metrics share one scale.
    range.font_size = static_cast<float>(m_pixelHeight);
    range.array_of_unicode_codepoints = asked.data();
    range.num_chars = static_cast<int>(asked.size());
    range.chardata_for_range = packed.data();
    // Grow the square bitmap until every glyph fits.
    for (int side = 128;; side *= 2) {
        if (side > kMaxAtlasSide) throw std::runtime_error("font glyphs do not fit an atlas");
        // Cleared for each attempt, so glyphs drawn by a smaller one that failed leave no traces.
        m_pixels.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context context;
        // A stride of 0 means tightly packed rows, which matches a bitmap of side * side bytes.
        if (!stbtt_PackBegin(&context, m_pixels.data(), side, side, 0, kGlyphPadding, nullptr))
            throw std::runtime_error("font baker out of memory");
        const bool fitted = stbtt_PackFontRanges(&context, fontFile.data(), offset, &range, 1) != 0;
        // Needed after a failed attempt too, as it frees what stbtt_PackBegin allocated.
        stbtt_PackEnd(&context);
        if (fitted) {
            m_width = m_height = side;
            break;
        }
    }
    m_glyphs.reserve(packed.size());
    for (const auto& p : packed)
        m_glyphs.push_back({static_cast<float>(p.x0), static_cast<float>(p.y0), static_cast<float>(p.x1),
                            static_cast<float>(p.y1), p.xoff, p.yoff, p.xadvance});

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // The scale is pixelHeight / (ascent - descent). With ascent 1900, descent -500 and 24 pixels
    // it is 0.01, giving an ascent of 19 and a descent of -5; the line gap comes on top of those
    // 24 pixels.
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(m_pixelHeight));
    m_ascent = static_cast<float>(ascent) * scale;
    m_descent = static_cast<float>(descent) * scale;
    m_lineGap = static_cast<float>(lineGap) * scale;
}

const FontAtlas::Glyph* FontAtlas::find(char32_t codePoint) const {
    const auto it = std::lower_bound(m_codePoints.begin(), m_codePoints.end(), codePoint);
    // The search stops at the first code point not below the one asked for, which may be a larger
    // one.
    if (it == m_codePoints.end() || *it != codePoint) return nullptr;
    return &m_glyphs[static_cast<std::size_t>(it - m_codePoints.begin())];
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t codePoint) const {
    // Its zero box and zero advance draw nothing and leave the pen where it is; static because a
    // reference to it is returned.
    static const Glyph kNothing;
    if (const Glyph* g = find(codePoint)) return *g;
    const Glyph* question = find(U'?');
    return question ? *question : kNothing;
}

namespace {

// Where to look for a face and what to say when it is missing.
struct Face {
    const char* file;
    const char* packageFolder;  // under /usr/share/fonts/truetype/
    const char* fontconfigQuery;
    bool anySubstitute;  // whether fontconfig's nearest other face will do
    const char* what;
    const char* consequence;
};

// Any style other than Bold and Icons gets the regular face.
const Face& FaceOf(FontStyle style) {
    static const Face kRegular{
        "DejaVuSans.ttf",        "dejavu/",          "fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null", true,
        "UI font (DejaVu Sans)", "text is not drawn"};
    static const Face kBold{"DejaVuSans-Bold.ttf",
                            "dejavu/",
                            "fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null",
                            true,
                            "bold UI font (DejaVu Sans Bold)",
                            "bold text is drawn regular"};
    static const Face kIcons{"MaterialIcons-Regular.ttf",
                             "material-design-icons-iconfont/",
                             "fc-match -f '%{file}' 'Material Icons' 2>/dev/null",
                             false,
                             "icon font (Material Icons, package fonts-material-design-icons-iconfont)",
                             "icons are drawn as text"};
    return style == FontStyle::Bold ? kBold : style == FontStyle::Icons ? kIcons : kRegular;
}

// A function-local static exists from its first use, so the folder can be set at any point of
// start-up. Unset means the system is searched.
std::optional<std::filesystem::path>& OnlyFolder() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// A file that cannot be opened also yields an empty vector, so emptiness is the one sign of
// failure to check.
std::vector<unsigned char> ReadFontFile(const std::filesystem::path& path) {
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One face's file and its atlases by pixel height; says once what is missing or broken.
class FaceAtlases {
public:
    explicit FaceAtlases(FontStyle style) : m_style(style), m_file(ReadFontFile(FontLibrary::FindDefaultFont(style))) {
        if (m_file.empty())
            Log::Warning(std::string("no ") + FaceOf(style).what + " found; " + FaceOf(style).consequence);
    }

    bool usable() const { return !m_file.empty() && !m_broken; }

    const FontAtlas* Get(int pixelHeight) {
        if (!usable()) return nullptr;
        // Inserts a null entry for a height not seen before; `atlas` is a reference into the map.
        auto& atlas = m_atlases[pixelHeight];
        if (atlas) return atlas.get();
        try {
            atlas = m_style == FontStyle::Icons ? std::make_unique<FontAtlas>(m_file, pixelHeight, IconCodePoints())
                                                : std::make_unique<FontAtlas>(m_file, pixelHeight);
            return atlas.get();
        } catch (const std::runtime_error& e) {
            // Removes the null entry. `atlas` dangles from here on and must not be used.
            m_atlases.erase(pixelHeight);
            // One failed bake disables the face at every height, which also keeps the warning from
            // repeating. Atlases baked earlier stay alive for those holding pointers to them.
            m_broken = true;
            Log::Warning(std::string(FaceOf(m_style).what) + " unusable: " + e.what() + "; " +
                         FaceOf(m_style).consequence);
            return nullptr;
        }
    }

private:
    FontStyle m_style;
    std::vector<unsigned char> m_file;
    bool m_broken = false;
    // Owned through pointers and not erased once baked, so atlases handed out keep their address
    // as heights are added.
    std::map<int, std::unique_ptr<FontAtlas>> m_atlases;
};

// The regular face is loaded by the first call for any style, as its static comes before the test.
// Bold and icon files are read, and reported missing, only once they are asked for.
FaceAtlases& AtlasesOf(FontStyle style) {
    static FaceAtlases regular(FontStyle::Regular);
    if (style == FontStyle::Regular) return regular;
    if (style == FontStyle::Bold) {
        static FaceAtlases bold(FontStyle::Bold);
        return bold;
    }
    static FaceAtlases icons(FontStyle::Icons);
    return icons;
}

}  // namespace

void FontLibrary::UseFontFolder(std::filesystem::path folder) { OnlyFolder() = std::move(folder); }

std::filesystem::path FontLibrary::FindDefaultFont(FontStyle style) {
    const Face& face = FaceOf(style);
    // Passing an error code keeps is_regular_file from throwing; a place that cannot be examined
    // counts as not found.
    std::error_code ec;
    // A set folder replaces the whole search: neither the system folders nor fontconfig is tried
    // when the file is not in it.
    if (OnlyFolder()) {
        const std::filesystem::path place = *OnlyFolder() / face.file;
        return std::filesystem::is_regular_file(place, ec) ? place : std::filesystem::path{};
    }
    const std::array<std::filesystem::path, 3> known{
        std::filesystem::path("/usr/share/fonts/truetype/") / face.packageFolder, "/usr/share/fonts/TTF/",
        std::filesystem::path("/usr/share/fonts/") / face.packageFolder};
    for (const auto& folder : known)
        if (const std::filesystem::path place = folder / face.file; std::filesystem::is_regular_file(place, ec))
            return place;
    // Elsewhere fontconfig knows; the command is fixed text, nothing from outside goes into it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(face.fontconfigQuery, "r"), pclose);
    if (!pipe) return {};
    std::array<char, 512> buffer{};
    // The query's format prints the bare path without a newline, so the bytes read can serve as a
    // path unchanged.
    const std::size_t length = std::fread(buffer.data(), 1, buffer.size() - 1, pipe.get());
    const std::filesystem::path found(std::string(buffer.data(), length));
    // fontconfig answers with its nearest face when the one asked for is missing.
    const bool acceptable = face.anySubstitute || found.filename() == face.file;
    // The icon face must match by file name, since a substitute text face would not have the icons
    // at their code points.
    return !found.empty() && acceptable && std::filesystem::is_regular_file(found, ec) ? found
                                                                                       : std::filesystem::path{};
}

const FontAtlas* FontLibrary::Atlas(int pixelHeight, FontStyle style) {
    // Clamped before the lookup, so requests for 400 and 500 share the atlas of height 320.
    pixelHeight = std::clamp(pixelHeight, kMinPixelHeight, kMaxPixelHeight);
    if (style == FontStyle::Bold) {
        // A missing or broken bold face is drawn regular.
        if (const FontAtlas* bold = AtlasesOf(FontStyle::Bold).Get(pixelHeight)) return bold;
        // Only bold falls back here; missing icons give null, and the caller chooses what to draw
        // instead.
        style = FontStyle::Regular;
    }
    return AtlasesOf(style).Get(pixelHeight);
}

}  // namespace engine
