/*
 * Pins the text rules for amounts and values with tables of input and exact output, without
 * booting the game. Whole numbers go through a custom digit format, floats through a shortest form
 * that reads back as the same float, and placeholders through plain text replacement. The tables
 * trace each case by name, so a failing row can be told from its neighbours.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "framework/gameplay/upgrades/NumberFormat.h"

using PXGameplay::FillPlaceholder;
using PXGameplay::FormatFloat;
using PXGameplay::FormatNumber;

namespace {

TEST(NumberFormat, WholeNumbersFollowTheirCustomFormat) {
    struct Case {
        std::int64_t value;
        const char* format;
        const char* expected;
    };
    // A "0" forces a digit and a "#" drops a leading zero, so 5 with "000" is "005" and 0 with "#"
    // is empty. The sign goes before literal text, as in "-$7". The minimum needs care because its
    // magnitude, 2^63, has no positive 64-bit signed counterpart.
    const Case cases[] = {
        {0, "#,##0", "0"},
        {999, "#,##0", "999"},
        {1000, "#,##0", "1,000"},
        {1234567, "#,##0", "1,234,567"},
        {-1234, "#,##0", "-1,234"},
        {std::numeric_limits<std::int64_t>::min(), "#,##0", "-9,223,372,036,854,775,808"},
        {std::numeric_limits<std::int64_t>::max(), "#,##0", "9,223,372,036,854,775,807"},
        {5, "000", "005"},
        {1234, "0", "1234"},
        {0, "#", ""},
        {12, "$#,##0 coins", "$12 coins"},
        {-7, "$0", "-$7"},
        {7, "0.00", "7.00"},
        {1500, "#,##0.#", "1,500"},
        {42, "", "42"},
        {-42, "", "-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " with \"" + c.format + "\"");
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected);
    }
}

TEST(NumberFormat, UnknownTextBetweenTheDigitsIsRefused) {
    // Literal text is fine before or after the digits, but inside them it must throw instead of
    // being dropped or guessed at; a second decimal point is refused as well.
    for (const char* format : {"#x#", "0.0.0", "#,#:0"}) {
        SCOPED_TRACE(format);
        EXPECT_THROW(FormatNumber(1, format), std::invalid_argument);
    }
}

TEST(NumberFormat, FloatsAreWrittenInTheirShortestRoundTripForm) {
    struct Case {
        float value;
        const char* expected;
    };
    // The rows bracket both switches to exponent form: 0.0001 and 123456790 are plain, 0.00001 and
    // 1E+09 are not. 123456789 has no exact float; the nearest one needs just the digits 12345679,
    // and a zero fills the last place.
    const Case cases[] = {
        {0.0f, "0"},
        {10.4f, "10.4"},
        {2.5f, "2.5"},
        {-2.25f, "-2.25"},
        {100.0f, "100"},
        {1.0f / 3.0f, "0.33333334"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {123456789.0f, "123456790"},
        {1e9f, "1E+09"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatFloat(c.value), c.expected);
    }
}

TEST(NumberFormat, EveryPlaceholderIsFilled) {
    EXPECT_EQ(FillPlaceholder("Level {0}", "3"), "Level 3");
    EXPECT_EQ(FillPlaceholder("{0}-{0}", "ab"), "ab-ab");
    EXPECT_EQ(FillPlaceholder("${0}", ""), "$");
    EXPECT_EQ(FillPlaceholder("no place", "x"), "no place");
    // Another index and an unclosed brace are ordinary text and come through unchanged.
    EXPECT_EQ(FillPlaceholder("{1} {0", "x"), "{1} {0");
}

}  // namespace
