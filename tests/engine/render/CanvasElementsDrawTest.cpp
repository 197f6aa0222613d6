/*
 * Draws buttons, shadows, icons and text through the real draw list builder and judges the result
 * from the vertices and commands it emits, without a window. The fixture sets the screen size and
 * creates a scaled canvas; tests hang elements on it and call Build, which runs a frame and
 * refills one shared draw list. Bounds then measures what was drawn with a given kind of texture,
 * so an image and its label can be told apart. Animation and text baking depend on elapsed time,
 * so the number and order of builds and time steps matter. Tests that need a font skip when the
 * machine has none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/IconCodePoints.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "support/HeadlessFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Starts inverted, so the first vertex sets both ends of each axis. If nothing was added the width
// and height stay hugely negative, so an upper limit alone would also hold for an empty box.
struct Box {
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
    float width() const { return xMax - xMin; }
    float height() const { return yMax - yMin; }
};

// Screen-space elements on a canvas scaled for a 1080 x 1920 layout, as the game's canvases are.
class CanvasElementsDrawTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // At this size the canvas scale is 1, so sizes in canvas units can be compared directly
        // with vertex positions in pixels.
        UseScreen(1080, 1920);
        GameObject* go = Create("Canvas");
        go->AddComponent<engine::RectTransform>();
        canvas = go->AddComponent<engine::Canvas>();
        go->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    }
    void TearDown() override {
        // The screen size is set through a static call and outlives the fixture, so a fixed size
        // is put back for whichever test runs next.
        engine::Screen::SetSize(1280, 720);
        HeadlessTest::TearDown();
    }

    void UseScreen(int width, int height) { engine::Screen::SetSize(width, height); }

    GameObject* Element(const std::string& name, Vector2 size, GameObject* parent = nullptr) {
        // Without a parent the element goes directly under the canvas, because UI outside a canvas
        // has no scale or screen placement to draw with.
        GameObject* go = Create(name, parent ? parent : &canvas->gameObject());
        go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        return go;
    }

    // Each call advances the world by a frame before drawing, so two builds in a row also move
    // animations on. The returned reference is to the fixture's own list, which the next call
    // refills, so values to be compared later must be copied out first.
    const engine::FrameDrawList& Build() {
        Step();
        builder.Build(list);
        return list;
    }

    // Bounds of the vertices of commands drawn with `kind` (and `font` when given).
    Box Bounds(engine::UiTexture::Kind kind, const engine::FontAtlas* font = nullptr) const {
        Box box;
        for (const auto& command : list.geometry.commands()) {
            // Commands cover ranges of one shared vertex array, so filtering by texture is what
            // separates an element's background from its glyphs.
            if (command.texture.kind != kind || (font && command.texture.font != font)) continue;
            for (std::size_t i = command.firstVertex; i < command.firstVertex + command.vertexCount; ++i) {
                const auto& p = list.geometry.vertices()[i].position;
                box.xMin = std::min(box.xMin, p.x), box.xMax = std::max(box.xMax, p.x);
                box.yMin = std::min(box.yMin, p.y), box.yMax = std::max(box.yMax, p.y);
            }
        }
        return box;
    }

    engine::Canvas* canvas = nullptr;
    engine::DrawListBuilder builder;
    engine::FrameDrawList list;
};

TEST_F(CanvasElementsDrawTest, AHeldButtonSinksWithItsLabelAndSpringsBackWhileItsHitAreaStays) {
    if (!engine::FontLibrary::Atlas(40)) GTEST_SKIP() << "no UI font on this machine";
    GameObject* button = Element("Button", {400, 200});
    button->AddComponent<engine::Image>();
    auto* control = button->AddComponent<engine::Button>();
    GameObject* label = Element("Label", {400, 200}, button);
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("Play");
    text->SetFontSize(60);
    Create("EventSystem")->AddComponent<engine::EventSystem>();

    Build();
    // Both widths are taken before the press, because later builds overwrite the geometry. The
    // image has no texture and the label uses a font, so the two kinds measure them separately.
    const float restWidth = Bounds(engine::UiTexture::Kind::None).width();
    const float restLabel = Bounds(engine::UiTexture::Kind::Font).width();
    EXPECT_NEAR(restWidth, 400.0f, 0.01f);

    // Pressed near the right edge: the press lands and holds.
    PressPointer({540 + 195, 960});
    // This frame takes in the press; the time step after it lets the sinking finish before the
    // width is compared with the pressed scale.
    Build();
    StepSeconds(0.2f);
    Build();
    EXPECT_TRUE(control->pressed());
    EXPECT_NEAR(Bounds(engine::UiTexture::Kind::None).width(), 400.0f * control->pressedScale(), 0.5f);
    EXPECT_NEAR(Bounds(engine::UiTexture::Kind::Font).width(), restLabel * control->pressedScale(), 2.0f);
    // The resting button spans x = 340 to 740, so 735 lies just inside it. Once drawn at less than
    // 0.975 of its size the button no longer reaches that point, so a hit there shows that the
    // test uses the unscaled rectangle.
    EXPECT_EQ(&engine::EventSystem::RaycastTop({540 + 195, 960})->gameObject(), button)
        << "the hit area does not shrink";

    ReleasePointer();
    Build();
    float widest = 0.0f;
    // The overshoot lasts for just part of the animation, so the widest of several frames is kept
    // instead of guessing the frame where it peaks.
    for (int frame = 0; frame < 12; ++frame) {
        Build();
        widest = std::max(widest, Bounds(engine::UiTexture::Kind::None).width());
    }
    EXPECT_GT(widest, 401.0f) << "it springs a little past its size";
    StepSeconds(0.3f);
    Build();
    EXPECT_NEAR(Bounds(engine::UiTexture::Kind::None).width(), 400.0f, 0.01f) << "and settles at rest";

    // Hidden while held (a pop-up closing under the finger), it comes back at rest.
    PressPointer({540, 960});
    StepSeconds(0.2f);
    // The button is deactivated before the pointer is let go, so the release happens while it is
    // inactive. The pressed state and the scale must therefore be reset by some other route than a
    // normal release.
    button->SetActive(false);
    ReleasePointer();
    Step();
    button->SetActive(true);
    Build();
    EXPECT_FALSE(control->pressed());
    EXPECT_NEAR(Bounds(engine::UiTexture::Kind::None).width(), 400.0f, 0.01f);
}

TEST_F(CanvasElementsDrawTest, AShadowIsDrawnBeneathItsImageOffsetSoftAndFadingWithIt) {
    GameObject* panel = Element("Panel", {300, 200});
    auto* image = panel->AddComponent<engine::Image>();
    // A white panel over a black shadow lets the red channel alone tell which of the two a vertex
    // belongs to.
    image->SetColor(Color(1, 1, 1, 1));
    image->SetCornerRadius(30);
    auto* shadow = panel->AddComponent<engine::Shadow>();
    shadow->SetEffectColor(Color(0, 0, 0, 0.4f));
    shadow->SetEffectDistance({0, -10});
    shadow->SetSoftness(12);

    Build();
    const auto& vertices = list.geometry.vertices();
    ASSERT_FALSE(vertices.empty());
    // The shadow comes first (black), then the panel (white).
    EXPECT_FLOAT_EQ(vertices.front().color.r, 0.0f);
    EXPECT_FLOAT_EQ(vertices.back().color.r, 1.0f);
    Box shadowBox, panelBox;
    float darkest = 0.0f;
    for (const auto& v : vertices) {
        Box& box = v.color.r == 0.0f ? shadowBox : panelBox;
        box.xMin = std::min(box.xMin, v.position.x), box.xMax = std::max(box.xMax, v.position.x);
        box.yMin = std::min(box.yMin, v.position.y), box.yMax = std::max(box.yMax, v.position.y);
        if (v.color.r == 0.0f) darkest = std::max(darkest, v.color.a);
    }
    const float scale = canvas->scaleFactor();
    // Softness widens the shadow equally on opposite sides and leaves its centre in place, so
    // comparing centres isolates the offset. Effect distances are in canvas units and need the
    // scale factor to become pixels.
    EXPECT_NEAR((shadowBox.yMin + shadowBox.yMax) * 0.5f, (panelBox.yMin + panelBox.yMax) * 0.5f - 10.0f * scale,
                0.01f);
    // A softness of 12 on both sides adds 24 canvas units to the width.
    EXPECT_NEAR(shadowBox.width(), panelBox.width() + 24.0f * scale, 0.6f) << "blurred over its softness either side";
    EXPECT_FLOAT_EQ(darkest, 0.4f);

    image->SetColor(Color(1, 1, 1, 0.5f));
    Build();
    // The first vertex belongs to the shadow, whose alpha is multiplied by that of the image: 0.4
    // * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(list.geometry.vertices().front().color.a, 0.2f) << "a fading panel takes its shadow with it";
}

TEST_F(CanvasElementsDrawTest, AnIconIsOneGlyphOfTheIconFontCentredInItsBox) {
    // Asks for the atlas at 96, the smaller of the box's 200 and 96, so that the pointer
    // comparison below can tell whether the icon picked the same one.
    const engine::FontAtlas* icons = engine::FontLibrary::Atlas(96, engine::FontStyle::Icons);
    if (!icons) GTEST_SKIP() << "no icon font on this machine";
    GameObject* go = Element("Gear", {200, 96});
    go->GetComponent<engine::RectTransform>()->SetAnchoredPosition({100, 50});
    go->AddComponent<engine::Icon>()->SetGlyph(engine::IconGlyph::Settings);

    Build();
    ASSERT_EQ(list.geometry.commands().size(), 1u);
    EXPECT_EQ(list.geometry.commands()[0].texture.font, icons) << "baked for the box's shorter side";
    // One glyph is one quad of two triangles, so six vertices.
    EXPECT_EQ(list.geometry.commands()[0].vertexCount, 6u);
    const Box box = Bounds(engine::UiTexture::Kind::Font);
    // The canvas centre is at 540, 960 and the anchored position is added to it, giving a glyph
    // centre near 640, 1010.
    EXPECT_NEAR((box.xMin + box.xMax) * 0.5f, 540.0f + 100.0f, 0.6f);
    EXPECT_NEAR((box.yMin + box.yMax) * 0.5f, 960.0f + 50.0f, 0.6f);
    EXPECT_LE(box.height(), 96.0f);
    // The lower limit rules out a glyph that is correctly centred but far too small for its box.
    EXPECT_GT(box.height(), 60.0f);
}

TEST_F(CanvasElementsDrawTest, EveryIconIsInTheInstalledIconFont) {
    if (engine::FontLibrary::FindDefaultFont(engine::FontStyle::Icons).empty())
        GTEST_SKIP() << "no icon font on this machine";
    const engine::FontAtlas* icons = engine::FontLibrary::Atlas(48, engine::FontStyle::Icons);
    ASSERT_NE(icons, nullptr);
    for (const char32_t codePoint : engine::IconCodePoints()) {
        const engine::FontAtlas::Glyph* g = icons->find(codePoint);
        ASSERT_NE(g, nullptr) << std::hex << static_cast<unsigned>(codePoint);
        // A font can map a code point to a blank glyph, which would pass the null check, so the
        // glyph's width is checked too.
        EXPECT_GT(g->x1 - g->x0, 10.0f) << std::hex << static_cast<unsigned>(codePoint) << " has a picture";
    }
}

TEST_F(CanvasElementsDrawTest, WithoutTheIconFontTheFallbackTextFitsTheBoxAndOneLineSaysWhy) {
    const std::filesystem::path fonts = dataDir() / "fonts";
    std::filesystem::create_directories(fonts);
    const std::filesystem::path regular = engine::FontLibrary::FindDefaultFont(engine::FontStyle::Regular);
    const std::filesystem::path bold = engine::FontLibrary::FindDefaultFont(engine::FontStyle::Bold);
    if (regular.empty() || bold.empty()) GTEST_SKIP() << "no UI font on this machine";
    // The folder receives just the two text faces, so after the switch below no icon face can be
    // found, even on a machine that has one installed.
    std::filesystem::copy_file(regular, fonts / regular.filename());
    std::filesystem::copy_file(bold, fonts / bold.filename());
    engine::FontLibrary::UseFontFolder(fonts);

    GameObject* go = Element("Gear", {120, 120});
    auto* icon = go->AddComponent<engine::Icon>();
    icon->SetGlyph(engine::IconGlyph::Settings);
    icon->SetFallbackText("Settings");
    Element("Speaker", {120, 120})->AddComponent<engine::Icon>()->SetFallbackText("Sound");

    // The capture has to exist before the first build, as that is where the missing font is first
    // noticed.
    engine::LogCapture log(true);
    Build();
    Build();
    std::size_t lines = 0;
    for (const auto& line : log.lines()) lines += line.message.find("icon font") != std::string::npos ? 1 : 0;
    // Two icons drawn over two builds give four occasions to warn, and a single line shows that
    // the message is not repeated per icon or per frame.
    EXPECT_EQ(lines, 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "fonts-material-design-icons-iconfont"));
    // The bounds take in the words of both icons. Neither element is given a position, so they
    // overlap and together must still fit the side of one box.
    const Box box = Bounds(engine::UiTexture::Kind::Font);
    ASSERT_GT(box.width(), 0.0f) << "the words are drawn";
    const float side = 120.0f * canvas->scaleFactor();
    EXPECT_LE(box.width(), side);
    // A face without the icon's code point cannot be the icon font, which confirms where the words
    // came from without relying on a font name.
    for (const auto& command : list.geometry.commands())
        EXPECT_EQ(command.texture.font->find(engine::IconCodePoint(engine::IconGlyph::Settings)), nullptr)
            << "drawn from the text face";
}

// A label's glyphs, at any window size, are baked at the height they have on screen and cover
// exactly their texels from a whole pixel, so nothing is resampled.
TEST_F(CanvasElementsDrawTest, TextIsPixelExactAtEveryWindowSize) {
    if (!engine::FontLibrary::Atlas(40)) GTEST_SKIP() << "no UI font on this machine";
    GameObject* go = Element("Label", {900, 200});
    // A fractional position would put glyph corners between pixels if the layout did not snap
    // them, so the rounding checks below cannot pass by luck.
    go->GetComponent<engine::RectTransform>()->SetAnchoredPosition({3.3f, -7.7f});
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("Level 12 - keys 3/4");
    text->SetFontSize(64);

    for (const auto& [width, height] :
         {std::pair{540, 960}, {720, 1280}, {1080, 1920}, {1440, 2560}, {1280, 720}, {833, 1111}}) {
        UseScreen(width, height);
        // The first build lets the text notice the new size; the exact glyph height is expected
        // only after that size has held for a while, hence the pause and the second build.
        Build();
        StepSeconds(0.3f);  // the window has kept its new size
        Build();
        const float scale = canvas->scaleFactor();
        ASSERT_FALSE(list.geometry.commands().empty());
        const engine::FontAtlas* font = list.geometry.commands()[0].texture.font;
        ASSERT_NE(font, nullptr);
        // At a canvas scale of 0.5 a font size of 64 has to be baked 32 pixels high. Other
        // products are rounded to the nearest whole pixel.
        EXPECT_EQ(font->pixelHeight(), static_cast<int>(std::lround(64.0f * scale))) << width << "x" << height;
        const auto& v = list.geometry.vertices();
        // Each glyph takes six vertices, and the first three run bottom left, top left, top right.
        // These give both the width and the height of the quad.
        for (std::size_t i = 0; i + 5 < v.size(); i += 6) {
            // The fan's second vertex is the glyph's top-left corner.
            const auto& bottomLeft = v[i].position;
            const auto& topLeft = v[i + 1].position;
            const auto& topRight = v[i + 2].position;
            EXPECT_FLOAT_EQ(topLeft.x, std::round(topLeft.x)) << width << "x" << height;
            EXPECT_FLOAT_EQ(topLeft.y, std::round(topLeft.y)) << width << "x" << height;
            const float texelsWide = (v[i + 2].uv.x - v[i + 1].uv.x) * static_cast<float>(font->width());
            // Texture v grows downwards while screen y grows upwards, so the bottom corner has the
            // larger v and the subtraction is reversed compared with the positions.
            const float texelsTall = (v[i].uv.y - v[i + 1].uv.y) * static_cast<float>(font->height());
            EXPECT_NEAR(topRight.x - topLeft.x, texelsWide, 1e-3f);
            EXPECT_NEAR(topLeft.y - bottomLeft.y, texelsTall, 1e-3f);
        }
    }
}

TEST_F(CanvasElementsDrawTest, TextOnAScreenBeingResizedTakesTheLadderAndIsExactOnceTheSizeHolds) {
    if (!engine::FontLibrary::Atlas(40)) GTEST_SKIP() << "no UI font on this machine";
    auto* text = Element("Label", {900, 200})->AddComponent<engine::Text>();
    text->SetText("Level 7");
    text->SetFontSize(70);
    // Every call runs a frame, so calling it once per new size in the loop below means that no
    // size lasts longer than one frame.
    auto bakedHeight = [&] {
        Build();
        return list.geometry.commands().at(0).texture.font->pixelHeight();
    };
    EXPECT_EQ(bakedHeight(), 70) << "the first size is no resize";
    // A drag: another size every frame.
    for (int width = 1000; width > 900; width -= 10) {
        // Height shrinks in step with width, from 1000 x 1900 to 910 x 1810, so the canvas scale
        // differs on each pass.
        UseScreen(width, 1900 - (1000 - width));
        const int height = bakedHeight();
        // The heights accepted here are steps around the wanted size, so a drag can reuse a few
        // atlases instead of baking one per frame. The first check asked for 70, which is not
        // among them, so an exact bake cannot be mistaken for a ladder step.
        EXPECT_TRUE(height == 56 || height == 64 || height == 80) << height << " is not a ladder height";
    }
    StepSeconds(0.3f);
    // Once the size has been stable for 0.3 seconds the text leaves the ladder and is baked at its
    // exact scaled height.
    EXPECT_EQ(bakedHeight(), static_cast<int>(std::lround(70.0f * canvas->scaleFactor())));
}

}  // namespace
