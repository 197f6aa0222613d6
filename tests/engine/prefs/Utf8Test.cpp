/*
 * Runs one validity check over a table of byte sequences, each with its expected verdict and a
 * name that becomes part of the test's name.
 */
#include "engine/prefs/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    bool valid;
};

// gtest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the object's raw bytes.
void PrintTo(const Utf8Case& value, std::ostream* out) { *out << value.name; }

class Utf8Validation : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validation, AcceptsWellFormedTextOnly) {
    EXPECT_EQ(engine::prefs::IsValidUtf8(GetParam().text), GetParam().valid);
}

// Several cases sit on either side of a limit: ED 9F BF encodes U+D7FF and ED A0 80 the surrogate
// U+D800, while F4 8F BF BF is U+10FFFF and F4 90 80 80 one past it. The explicit length 3 keeps
// the text after the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Validation,
    testing::Values(Utf8Case{"Empty", "", true}, Utf8Case{"AsciiWithNul", std::string("a\0b", 3), true},
                    Utf8Case{"TwoByte", "\xC3\xA9", true}, Utf8Case{"ThreeByte", "\xE2\x82\xAC", true},
                    Utf8Case{"FourByteHighest", "\xF4\x8F\xBF\xBF", true},
                    Utf8Case{"LastBeforeSurrogates", "\xED\x9F\xBF", true}, Utf8Case{"LoneContinuation", "\x80", false},
                    Utf8Case{"OverlongTwoByte", "\xC1\xBF", false},
                    Utf8Case{"OverlongThreeByte", "\xE0\x9F\xBF", false},
                    Utf8Case{"OverlongFourByte", "\xF0\x8F\xBF\xBF", false},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", false}, Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", false},
                    Utf8Case{"InvalidLead", "\xFF", false}, Utf8Case{"TruncatedAtEnd", "ok\xE2\x82", false},
                    Utf8Case{"BadContinuation", "\xE2\x28\xA1", false}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

}  // namespace
