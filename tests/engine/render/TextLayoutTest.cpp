/*
 * Checks text layout by the glyph quads it yields, covering anchors, wrapping, line breaks and
 * fallback glyphs, and checks UTF-8 decoding on its own. The fixture fetches a font atlas before
 * each layout test and skips the test when there is none. Layout then gives the quads for a
 * string, and Bounds the box around them. y grows upwards, so upper text has the larger y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"

using engine::GlyphQuad;
using engine::Rect;
using engine::TextAnchor;

namespace {

// Also the unit for rows and tolerances below. It is a whole number, so the cast to int in SetUp
// loses nothing.
constexpr float kFontSize = 20.0f;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, which is why Layout can dereference
        // font unchecked.
        font = engine::FontLibrary::Atlas(static_cast<int>(kFontSize));
        if (!font) GTEST_SKIP() << "the UI font (DejaVu Sans) is not installed";
    }

    std::vector<GlyphQuad> Layout(const std::string& text, const Rect& rect, TextAnchor anchor) const {
        std::vector<GlyphQuad> quads;
        engine::LayoutText(*font, text, kFontSize, rect, anchor, quads);
        return quads;
    }

    static Rect Bounds(const std::vector<GlyphQuad>& quads) {
        // With no quads these stay inverted, xMin above xMax.
        float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
        for (const auto& q : quads) {
            xMin = std::min(xMin, q.box.xMin()), yMin = std::min(yMin, q.box.yMin());
            xMax = std::max(xMax, q.box.xMax()), yMax = std::max(yMax, q.box.yMax());
        }
        return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
    }

    const engine::FontAtlas* font = nullptr;
};

struct AnchorCase {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
};

// The fixture part brings the font check along, so the anchor cases are skipped too when the font
// is absent.
class TextAlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(TextAlignmentTest, PlacesTheTextWhereTheAnchorSays) {
    const AnchorCase c = GetParam();
    const Rect rect(100, 200, 400, 120);
    const Rect box = Bounds(Layout("Hello", rect, c.anchor));
    ASSERT_GT(box.width, 0.0f);
    EXPECT_GE(box.xMin(), rect.xMin() - 2.0f);
    EXPECT_LE(box.xMax(), rect.xMax() + 2.0f);
    EXPECT_GE(box.yMin(), rect.yMin() - kFontSize * 0.3f);
    EXPECT_LE(box.yMax(), rect.yMax());
    const float slack = kFontSize * 0.5f;
    auto pick = [](int which, float low, float middle, float high) {
        return which == 0 ? low : which == 1 ? middle : high;
    };
    // Compares the edge or centre that the anchor names. UpperLeft holds the left edge to x = 100
    // and the top to y = 320, MiddleCenter the centre to (300, 260), each within 10.
    EXPECT_NEAR(pick(c.column, box.xMin(), box.center().x, box.xMax()),
                pick(c.column, rect.xMin(), rect.center().x, rect.xMax()), slack);
    EXPECT_NEAR(pick(c.row, box.yMax(), box.center().y, box.yMin()),
                pick(c.row, rect.yMax(), rect.center().y, rect.yMin()), slack);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TextAlignmentTest,
    ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 0}, AnchorCase{TextAnchor::UpperCenter, 1, 0},
                      AnchorCase{TextAnchor::UpperRight, 2, 0}, AnchorCase{TextAnchor::MiddleLeft, 0, 1},
                      AnchorCase{TextAnchor::MiddleCenter, 1, 1}, AnchorCase{TextAnchor::MiddleRight, 2, 1},
                      AnchorCase{TextAnchor::LowerLeft, 0, 2}, AnchorCase{TextAnchor::LowerCenter, 1, 2},
                      AnchorCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(TextLayoutTest, WrapsWordsAtTheRectangleWidthAndBreaksAtNewlines) {
    // 60 wide: room for one three-letter word at this size but not for two, so each word takes a
    // line of its own.
    const Rect narrow(0, 0, kFontSize * 3.0f, 400);
    const auto wrapped = Layout("aaa bbb ccc", narrow, TextAnchor::UpperLeft);
    std::set<int> rows;
    for (const auto& q : wrapped) {
        // a, b and c have no descenders, so the glyphs of a line share a row number by their
        // bottoms although their tops differ.
        rows.insert(static_cast<int>(q.box.yMin() / kFontSize));
        EXPECT_LE(q.box.xMax(), narrow.xMax() + 1.0f);
    }
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(wrapped.size(), 9u);  // spaces draw nothing

    const auto twoLines = Layout("ab\ncd", Rect(0, 0, 1000, 400), TextAnchor::UpperLeft);
    ASSERT_EQ(twoLines.size(), 4u);
    // Quads come in text order: 2 is the c that opens the second line, 0 the a above it. The top
    // of c may reach at most 10 above the bottom of a.
    EXPECT_LT(twoLines[2].box.yMax(), twoLines[0].box.yMin() + kFontSize * 0.5f);
    EXPECT_NEAR(twoLines[2].box.xMin(), twoLines[0].box.xMin(), 2.0f);
}

TEST_F(TextLayoutTest, GlyphsOutsideTheFontDrawAsQuestionMarks) {
    const auto euro = Layout("\u20AC", Rect(0, 0, 200, 100), TextAnchor::MiddleCenter);
    const auto question = Layout("?", Rect(0, 0, 200, 100), TextAnchor::MiddleCenter);
    ASSERT_EQ(euro.size(), 1u);
    ASSERT_EQ(question.size(), 1u);
    // Equal atlas coordinates mean that the same glyph picture is drawn.
    EXPECT_EQ(euro[0].uvTopLeft, question[0].uvTopLeft);
}

// Uses no fixture, so it runs without the font. A malformed byte becomes one U+FFFD and the
// ordinary character after it is kept. In these literals a hex escape takes in the hex digits that
// follow, so the next character must not be one: ! and x work, a would not.
TEST(DecodeUtf8Test, ReadsCodePointsAndReplacesMalformedBytes) {
    EXPECT_EQ(engine::DecodeUtf8("A\xC3\xA9"), std::u32string(U"A\u00E9"));
    EXPECT_EQ(engine::DecodeUtf8("\xE2\x82\xAC!"), std::u32string(U"\u20AC!"));
    EXPECT_EQ(engine::DecodeUtf8("\xFFx"), std::u32string(U"\uFFFDx"));
    EXPECT_EQ(engine::DecodeUtf8("x\xC3"), std::u32string(U"x\uFFFD"));  // cut short at the end
    EXPECT_EQ(engine::DecodeUtf8("\xC3x"), std::u32string(U"\uFFFDx"));  // continuation missing
}

}  // namespace
