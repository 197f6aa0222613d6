/*
 * Checks the reader that turns JSON text into values, and that it accepts what the writer
 * produces. Tables pair number texts with the expected kind, and list texts that must fail as a
 * whole, with no partial result. Further tests cover repeated keys, escapes, the memory held by
 * decoded strings and the nesting limit. The last test sends values through Serialize and
 * Deserialize and compares the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

struct NumberRule {
    friend void PrintTo(const NumberRule& c, std::ostream* os) { *os << c.text; }
    const char* text;
    JsonValue expected;
};

class ReaderNumbers : public ::testing::TestWithParam<NumberRule> {};

// The kind is compared separately from the value, because 1 as a 32-bit integer and 1 as a 64-bit
// integer are different results for callers that ask for one kind.
TEST_P(ReaderNumbers, KindFollowsTheLengthOfTheText) {
    const auto value = JsonSerializer::Deserialize(GetParam().text);
    ASSERT_TRUE(value.has_value()) << GetParam().text;
    EXPECT_EQ(value->KindName(), GetParam().expected.KindName()) << GetParam().text;
    EXPECT_EQ(*value, GetParam().expected) << GetParam().text;
}

// Integers of up to nine characters fit 32 bits. Ten and eleven characters are decided by the
// value, tested on the magnitude: -2147483648 has magnitude 2147483648, above 2147483647, and so
// becomes 64-bit although a 32-bit integer could hold it. A decimal point or an exponent makes a
// float, and a result too small for single precision becomes zero instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderNumbers,
    ::testing::Values(NumberRule{"1", JsonValue(std::int32_t{1})}, NumberRule{"+5", JsonValue(std::int32_t{5})},
                      NumberRule{"999999999", JsonValue(std::int32_t{999999999})},      // 9 characters
                      NumberRule{"-99999999", JsonValue(std::int32_t{-99999999})},      // 9 with the sign
                      NumberRule{"1000000000", JsonValue(std::int32_t{1000000000})},    // 10, fits
                      NumberRule{"2147483647", JsonValue(std::int32_t{2147483647})},    // 10, largest
                      NumberRule{"2147483648", JsonValue(std::int64_t{2147483648})},    // 10, too large
                      NumberRule{"-2147483647", JsonValue(std::int32_t{-2147483647})},  // 11, fits
                      NumberRule{"-2147483648", JsonValue(std::int64_t{-2147483648})},  // magnitude 2^31
                      NumberRule{"99999999999", JsonValue(std::int64_t{99999999999})},  // 11
                      NumberRule{"000000000012", JsonValue(std::int64_t{12})},          // 12: always 64-bit
                      NumberRule{"123456789012", JsonValue(std::int64_t{123456789012})},
                      NumberRule{"1.5", JsonValue(1.5f)}, NumberRule{"1.0E-05", JsonValue(1e-5f)},
                      NumberRule{"-2.5e+3", JsonValue(-2500.0f)},
                      NumberRule{"1.0E-60", JsonValue(0.0f)},  // below single precision: zero
                      // An exponent without a decimal point, as most other writers put small numbers.
                      NumberRule{"1e-05", JsonValue(1e-5f)}, NumberRule{"1E-05", JsonValue(1e-5f)},
                      NumberRule{"-3E+2", JsonValue(-300.0f)}, NumberRule{"2e10", JsonValue(2e10f)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class ReaderFailures : public ::testing::TestWithParam<const char*> {};

TEST_P(ReaderFailures, AFailingTokenFailsTheWholeDecode) {
    EXPECT_FALSE(JsonSerializer::Deserialize(GetParam()).has_value()) << GetParam();
}

// Overflow fails where underflow does not: 1E+99 is above the largest float, and
// 12345678901234567890 is above the largest 64-bit integer, 9223372036854775807. A form feed is
// not JSON whitespace, so it is refused in front of a number. Text after a complete value is an
// error too, as in "1 2", and a bad escape deep inside a list fails the outer object as well.
INSTANTIATE_TEST_SUITE_P(Table, ReaderFailures,
                         ::testing::Values("", "   ", "1E", "e5", "{\"a\":1e}", "[1, 2, x]", "{\"a\":1,}", "[1,]",
                                           "{\"a\" 1}", "{a:1}", "\"open", "\"bad \\x escape\"", "\"\\u12g4\"", "tru",
                                           "truex", "nul", "1.2.3", "--1", "1 2", "{\"a\":1} trailing",
                                           "12345678901234567890", "1.0E+99", "1E+99", "{\"a\":[1, {\"b\":\"\\u00\"}]}",
                                           "\f1"),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(JsonReader, ReadsStructureWhitespaceAndLastRepeatedKey) {
    const auto value = JsonSerializer::Deserialize(" {\"a\" :\t[true, false, null],\r\n\"b\":{}, \"a\":\"x\"} ");
    ASSERT_TRUE(value.has_value());
    const JsonMap* map = value->As<JsonMap>();
    ASSERT_NE(map, nullptr);
    // Three pairs but two keys: the second "a" replaces the list with "x".
    EXPECT_EQ(map->Size(), 2u);
    EXPECT_EQ(*map->Find("a"), JsonValue("x"));
    EXPECT_EQ(*map->Find("b"), JsonValue(JsonMap{}));
}

TEST(JsonReader, DecodesEscapesAndSurrogatePairs) {
    const auto value = JsonSerializer::Deserialize(R"("\"\\\/\b\f\n\r\t\u00e9\u20AC\ud83d\ude00 lone:\ud800 end")");
    ASSERT_TRUE(value.has_value());
    // Escapes come out as UTF-8. The pair d83d, de00 joins to 0x10000 + 0x3d * 0x400 + 0x200 =
    // 0x1f600, which takes four bytes. The lone d800 has no partner and becomes U+FFFD, bytes ef
    // bf bd, without failing the text.
    EXPECT_EQ(*value, JsonValue("\"\\/\b\f\n\r\t\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 lone:\xef\xbf\xbd end"));
}

TEST(JsonReader, EachStringKeepsOnlyTheRoomItsTextNeeds) {
    // A store of many short strings must not hold a builder-sized buffer for every one of them.
    std::string text = "[";
    for (int i = 0; i < 50; ++i) text += std::string(i == 0 ? "" : ", ") + "\"v" + std::to_string(i) + "\"";
    // A long string followed by a short one: the short one must take over neither the capacity nor
    // leftover text of the long one.
    text += ", \"" + std::string(3000, 'x') + "\", \"abc\"]";
    const auto value = JsonSerializer::Deserialize(text);
    ASSERT_TRUE(value.has_value());
    const JsonList& list = *value->As<JsonList>();
    ASSERT_EQ(list.size(), 52u);
    for (const JsonValue& element : list) {
        const std::string& held = *element.As<std::string>();
        // Fifteen characters are what std::string holds inline in libstdc++, so a shorter text may
        // report that capacity; a longer text must have no spare room.
        EXPECT_LE(held.capacity(), std::max<std::size_t>(held.size(), 15)) << held.substr(0, 10);
    }
    EXPECT_EQ(*list[50].As<std::string>(), std::string(3000, 'x'));
    EXPECT_EQ(*list[51].As<std::string>(), "abc") << "nothing of the longer string before it is left";
}

TEST(JsonReader, RefusesNestingBeyondTheLimit) {
    // The brackets balance, so depth alone is the reason for the refusal: one array more than
    // MAX_DEPTH fails, exactly MAX_DEPTH passes.
    const std::string deep =
        std::string(JsonSerializer::MAX_DEPTH + 1, '[') + std::string(JsonSerializer::MAX_DEPTH + 1, ']');
    EXPECT_FALSE(JsonSerializer::Deserialize(deep).has_value());
    const std::string allowed =
        std::string(JsonSerializer::MAX_DEPTH, '[') + std::string(JsonSerializer::MAX_DEPTH, ']');
    EXPECT_TRUE(JsonSerializer::Deserialize(allowed).has_value());
}

// Everything the writer produces the reader takes back, floats included at both ends of their range.
TEST(JsonRoundTrip, WriterOutputReadsBackToTheSameValues) {
    // The very small and very large values are written with an exponent, while 0.1f, -0.3f and
    // 123456.789f are written as plain decimals. The smallest normal, smallest subnormal and
    // largest floats sit at the edges, where badly rounded text could slip to zero or overflow.
    const float floats[] = {1e-5f,
                            1.5e-7f,
                            1e-30f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            1e20f,
                            3.0e38f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            0.1f,
                            -0.3f,
                            123456.789f};
    for (const float f : floats) {
        JsonMap map;
        map.Set("f", f);
        const auto text = JsonSerializer::Serialize(map);
        ASSERT_TRUE(text.has_value()) << f;
        const auto back = JsonSerializer::Deserialize(*text);
        ASSERT_TRUE(back.has_value()) << *text;
        const JsonValue* read = back->As<JsonMap>()->Find("f");
        ASSERT_TRUE(read->IsNumber()) << *text;
        // Up to fifteen digits are written, more than the nine that identify a float, so narrowing
        // the number read gives back exactly the same float. NumberAsDouble keeps the check
        // independent of the numeric kind the reader chose.
        EXPECT_EQ(static_cast<float>(read->NumberAsDouble()), f) << *text;
    }

    JsonMap mixed;
    mixed.Set("text", "\xe2\x82\xac \"quoted\" \\ / \n");
    mixed.Set("int", std::int32_t{-42});
    // Nineteen digits are more than a double holds exactly, so a detour through floating point
    // would change this value.
    mixed.Set("long", std::int64_t{1234567890123456789});
    mixed.Set("list", JsonList{JsonValue(true), JsonValue(nullptr), JsonValue(JsonMap{})});
    const auto text = JsonSerializer::Serialize(mixed);
    ASSERT_TRUE(text.has_value());
    const auto back = JsonSerializer::Deserialize(*text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, JsonValue(mixed));
}

}  // namespace
