/*
 * Fixes the exact text that the JSON writer produces. Tables cover string escapes and number
 * formats; further tests cover separators, key order, the indented form and refused numbers.
 * Compact output keeps insertion order, while the pretty form sorts its keys. Serialize returns no
 * text at all when a value cannot be written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "framework/core/save/JsonSerializer.h"

namespace {

using PXCore::Utils::JsonList;
using PXCore::Utils::JsonMap;
using PXCore::Utils::JsonSerializer;
using PXCore::Utils::JsonValue;

// A failed write is reported here and replaced by a marker text, so the caller's comparison fails
// readably instead of using an empty optional.
std::string Written(const JsonValue& value) {
    const auto text = JsonSerializer::Serialize(value);
    EXPECT_TRUE(text.has_value());
    return text.value_or("<failed>");
}

struct EscapeCase {
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::string input;
    std::string expected;
};

class WriterEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(WriterEscapes, WritesTheEscapeTable) { EXPECT_EQ(Written(JsonValue(GetParam().input)), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Table, WriterEscapes,
    ::testing::Values(EscapeCase{"quote", "a\"b", R"("a\"b")"}, EscapeCase{"backslash", "a\\b", R"("a\\b")"},
                      EscapeCase{"slash_unescaped", "a/b", R"("a/b")"},
                      EscapeCase{"named_controls", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
                      EscapeCase{"other_controls", std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
                      EscapeCase{"delete", "\x7f", R"("\u007f")"},
                      EscapeCase{"latin_lower_case_hex", "\xc3\xa9", R"("\u00e9")"},
                      EscapeCase{"bmp", "\xe2\x82\xac", R"("\u20ac")"},
                      EscapeCase{"surrogate_pair", "\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
                      EscapeCase{"invalid_utf8_replaced",
                                 "a\xff"
                                 "b",
                                 R"("a\ufffdb")"},
                      EscapeCase{"printable_ascii", "Az09 ~!", R"("Az09 ~!")"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    JsonValue value;
    std::string expected;
};

class WriterNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WriterNumbers, WritesTheGeneralFormat) { EXPECT_EQ(Written(GetParam().value), GetParam().expected); }

// Floats are widened to double and written with up to fifteen significant digits, so 0.1f shows
// its single-precision error while the double 0.1 does not. Fixed notation reaches down to 0.0001;
// 0.00001 switches to an exponent, with ".0" added so that the mantissa has a decimal point.
// Integers do not pass through double: 9007199254740993 is 2^53 + 1 and would come out one lower.
INSTANTIATE_TEST_SUITE_P(
    Table, WriterNumbers,
    ::testing::Values(
        NumberCase{"int", JsonValue(std::int32_t{1}), "1"}, NumberCase{"integral_float", JsonValue(1.0f), "1"},
        NumberCase{"fraction", JsonValue(1.5f), "1.5"}, NumberCase{"negative", JsonValue(-2.25), "-2.25"},
        NumberCase{"negative_int", JsonValue(std::int32_t{-7}), "-7"},
        NumberCase{"float_widened_to_double", JsonValue(0.1f), "0.100000001490116"},
        NumberCase{"double_fifteen_digits", JsonValue(0.1), "0.1"},
        NumberCase{"small_exponent_keeps_a_point", JsonValue(0.00001), "1.0E-05"},
        NumberCase{"smallest_fixed", JsonValue(0.0001), "0.0001"},
        NumberCase{"large_exponent", JsonValue(1e20), "1.0E+20"},
        NumberCase{"exponent_with_digits", JsonValue(-1.25e-7), "-1.25E-07"},
        NumberCase{"fifteen_digit_integral", JsonValue(123456789012345.0), "123456789012345"},
        NumberCase{"int64_digit_for_digit", JsonValue(std::int64_t{9007199254740993}), "9007199254740993"},
        NumberCase{"int64_min", JsonValue(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriter, JoinsWithCommaSpaceAndKeepsInsertionOrder) {
    JsonMap map;
    map.Set("z", std::int32_t{1});
    map.Set("a", JsonList{JsonValue(true), JsonValue(nullptr), JsonValue("x")});
    map.Set("m", JsonMap{});
    map.Set("z", std::int32_t{2});  // replacing keeps the first position
    EXPECT_EQ(Written(map), R"({"z":2, "a":[true, null, "x"], "m":{}})");
    EXPECT_EQ(Written(JsonList{}), "[]");
    EXPECT_EQ(Written(false), "false");
}

TEST(JsonWriter, PrettyFormIndentsThreeSpacesAndSortsKeys) {
    JsonMap inner;
    // Both maps are filled in reverse key order, so the expected text shows that sorting applies
    // to the outer and the inner map.
    inner.Set("b", std::int32_t{2});
    inner.Set("a", JsonList{JsonValue(std::int32_t{1}), JsonValue("s")});
    JsonMap outer;
    outer.Set("y", inner);
    outer.Set("x", true);
    const auto text = JsonSerializer::Serialize(outer, true);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text,
              "{\n"
              "   \"x\": true,\n"
              "   \"y\": {\n"
              "      \"a\": [\n"
              "         1,\n"
              "         \"s\"\n"
              "      ],\n"
              "      \"b\": 2\n"
              "   }\n"
              "}");
}

TEST(JsonWriter, RefusesNumbersTheReaderCannotTakeBack) {
    // 1e300 is a finite double, yet above the float range that the reader accepts. Each bad value
    // sits inside a map, which shows that one such number makes the whole write fail.
    for (const JsonValue& bad : {JsonValue(std::nan("")), JsonValue(std::numeric_limits<float>::infinity()),
                                 JsonValue(-std::numeric_limits<double>::infinity()), JsonValue(1e300)}) {
        JsonMap map;
        map.Set("k", bad);
        EXPECT_FALSE(JsonSerializer::Serialize(map).has_value()) << bad.KindName();
    }
}

TEST(JsonWriter, BuilderCapacityIsTwoThousand) { EXPECT_EQ(JsonSerializer::BUILDER_CAPACITY, 2000u); }

}  // namespace
