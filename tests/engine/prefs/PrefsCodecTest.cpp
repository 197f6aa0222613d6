/*
 * Passes typed preference maps through EncodePrefs and DecodePrefs in memory, without touching
 * files. Floats must come back with identical bits, the encoder must put values into the section
 * of their kind, and the decoder must accept looser text than the encoder writes. A decode counts
 * as successful when its error string is empty.
 */
#include "engine/prefs/PrefsCodec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace {

using engine::prefs::DecodePrefs;
using engine::prefs::EncodePrefs;
using engine::prefs::PrefsMap;

TEST(PrefsCodec, FloatsReadBackBitForBit) {
    // A spread of bit patterns across every exponent, plus the awkward ones.
    PrefsMap values;
    int index = 0;
    // The odd step varies the low mantissa bits along with the exponent and tries about 65,550
    // patterns. The counter has 64 bits because a 32-bit one would wrap round and never exceed the
    // bound.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Skips the NaN and infinity patterns, which JSON numbers cannot express.
        if (std::isfinite(value)) {
            values.emplace("f" + std::to_string(index++), value);
        }
    }
    for (float special : {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 1e-5f}) {
        values.emplace("f" + std::to_string(index++), special);
    }

    const auto decoded = DecodePrefs(EncodePrefs(values));
    ASSERT_EQ(decoded.error, "");
    // Equal sizes, together with the lookup of each key below, also rule out extra entries.
    ASSERT_EQ(decoded.values.size(), values.size());
    for (const auto& [key, value] : values) {
        const auto found = decoded.values.find(key);
        ASSERT_NE(found, decoded.values.end()) << key;
        // Stops here on a wrong kind, since std::get would throw.
        ASSERT_TRUE(std::holds_alternative<float>(found->second)) << key;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(found->second)),
                  std::bit_cast<std::uint32_t>(std::get<float>(value)))
            << key;
    }
}

TEST(PrefsCodec, WritesTheThreeSectionsByKind) {
    const PrefsMap values{{"name", std::string("ann")}, {"level", std::int32_t{-3}}, {"volume", 0.5f}};
    const auto document = nlohmann::json::parse(EncodePrefs(values));
    EXPECT_EQ(document,
              nlohmann::json::parse(R"({"strings":{"name":"ann"},"ints":{"level":-3},"floats":{"volume":0.5}})"));
    // Pins the exact text, unlike the parsed comparison above: empty sections are written too, in
    // alphabetical order, with a final newline.
    EXPECT_EQ(EncodePrefs({}), "{\"floats\":{},\"ints\":{},\"strings\":{}}\n");
}

struct AcceptedText {
    const char* name;
    const char* text;
    PrefsMap expected;
};

void PrintTo(const AcceptedText& value, std::ostream* out) { *out << value.name; }

class PrefsCodecAccepts : public testing::TestWithParam<AcceptedText> {};

TEST_P(PrefsCodecAccepts, ReadsHandWrittenVariants) {
    const auto decoded = DecodePrefs(GetParam().text);
    EXPECT_EQ(decoded.error, "");
    // Variants are equal only if they hold the same kind, so the 3 in "floats" must arrive as 3.0f
    // and not as an integer.
    EXPECT_EQ(decoded.values, GetParam().expected);
}

// One section is enough, and unknown members beside it are ignored. Both 32-bit limits are
// themselves valid. The last case starts with a UTF-8 byte order mark and writes its letter as an
// escape, which decodes to the bytes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsCodecAccepts,
    testing::Values(AcceptedText{"OneEmptySection", R"({"floats":{}})", {}},
                    AcceptedText{"SectionsMissing", R"({"ints":{"a":7}})", {{"a", std::int32_t{7}}}},
                    AcceptedText{"OtherMembersIgnored", R"({"version":2,"ints":{"a":1}})", {{"a", std::int32_t{1}}}},
                    AcceptedText{"IntegerInFloats", R"({"floats":{"a":3}})", {{"a", 3.0f}}},
                    AcceptedText{"Int32Limits",
                                 R"({"ints":{"lo":-2147483648,"hi":2147483647}})",
                                 {{"lo", std::numeric_limits<std::int32_t>::min()},
                                  {"hi", std::numeric_limits<std::int32_t>::max()}}},
                    AcceptedText{"WhitespaceAndByteOrderMark",
                                 "\xEF\xBB\xBF \n{ \"strings\" : { \"a\" : \"\\u00e9\" } }\n",
                                 {{"a", std::string("\xC3\xA9")}}}),
    [](const testing::TestParamInfo<AcceptedText>& info) { return std::string(info.param.name); });

}  // namespace
