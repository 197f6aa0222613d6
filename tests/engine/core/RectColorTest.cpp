/*
 * Checks the edge rules of Rect and the parsing, defaults and blending of Color. The rectangle
 * tests treat the minimum edges as inside and the maximum edges as outside, so adjoining
 * rectangles neither overlap nor both claim a point on their shared edge.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

using engine::Color;
using engine::Rect;
using engine::Vector2;

TEST(Rect, ContainsMinimumEdgesButNotMaximumEdges) {
    // The arguments are x, y, width and height, so this spans 10 to 40 and 20 to 60; MinMaxRect
    // below takes those corners directly.
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {{{10, 20}, true},  {{25, 40}, true},  {{39.999f, 59.999f}, true},
                          {{40, 30}, false}, {{20, 60}, false}, {{9.999f, 30}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.size(), Vector2(30, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
}

TEST(Rect, OverlapsOnlyWhenInteriorsMeet) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5))) << "sharing an edge is not overlapping";
    // The x ranges meet, but this one starts at y = 11, beyond 10; an overlap needs both axes.
    EXPECT_FALSE(r.Overlaps(Rect(-5, 11, 20, 5)));
}

TEST(Color, ParsesHexWithOptionalAlpha) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Digit pairs are divided by 255: 0x80 gives 128 / 255, and 0x33 gives 51 / 255 = 0.2.
    const Case cases[] = {{"#FF0000", Color::red()},
                          {"#00ff0080", Color(0, 1, 0, 128.0f / 255.0f)},
                          {"#FFFFFF00", Color(1, 1, 1, 0)},
                          {"#336699", Color(0.2f, 0.4f, 0.6f)}};
    for (const Case& c : cases) EXPECT_EQ(Color::FromHex(c.text), c.expected) << c.text;

    // Only a hash followed by exactly six or eight hex digits is accepted, with no short form and
    // no spaces. Both parsers must reject the same texts, one with an empty result and the other
    // by throwing.
    for (const char* bad : {"", "#", "FF0000", "#FFF", "#FF00000", "#GG0000", "#FF0000 ", "#FF00 00"}) {
        EXPECT_FALSE(Color::TryFromHex(bad).has_value()) << '"' << bad << '"';
        EXPECT_THROW(Color::FromHex(bad), std::invalid_argument) << '"' << bad << '"';
    }
}

TEST(Color, DefaultsToOpaqueAndLerpsClamped) {
    EXPECT_EQ(Color().a, 1.0f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // The factor 3 is clamped to 1, so the result is the end colour itself.
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), 3.0f), Color::red());
}
