/*
 * Turns numbers into text without using the device's locale. FormatNumber splits its format with
 * ParsePattern, then pads, groups and wraps the digits of the magnitude, adding the sign last.
 * FormatFloat takes the shortest scientific form from std::to_chars and moves the decimal point
 * itself. FillPlaceholder puts finished text into a pattern.
 */
#include "framework/gameplay/upgrades/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace PXGameplay {

namespace {

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

// The parts of a format: literal text around one run of placeholders.
struct NumberPattern {
    // Both views point into the format passed to ParsePattern, so a pattern must not outlive that
    // text.
    std::string_view prefix;
    std::string_view suffix;
    int minimumWholeDigits = 0;
    int minimumDecimals = 0;
    bool grouped = false;
};

// "$#,##0.00" gives the prefix "$", grouping, one required whole digit and two decimals. The scan
// covers only the span from the first to the last placeholder, so punctuation outside it is
// literal text.
NumberPattern ParsePattern(std::string_view format) {
    const std::size_t first = format.find_first_of("0#");
    // Without placeholders the whole format becomes the prefix and the digits follow it: "$" with
    // 5 gives "$5".
    if (first == std::string_view::npos) return {format, {}, 0, 0, false};
    const std::size_t last = format.find_last_of("0#");
    NumberPattern pattern{format.substr(0, first), format.substr(last + 1)};
    bool inDecimals = false;
    bool wholeDigitsRequired = false;
    for (const char c : format.substr(first, last - first + 1)) {
        if (c == '.') {
            if (inDecimals) throw std::invalid_argument("number format \"" + std::string(format) + "\" has two '.'");
            inDecimals = true;
        } else if (c == ',') {
            // A comma after the decimal point is accepted but has no effect.
            pattern.grouped = pattern.grouped || !inDecimals;
        } else if (!IsPlaceholder(c)) {
            throw std::invalid_argument("number format \"" + std::string(format) + "\" has '" + std::string(1, c) +
                                        "' between its digits");
        } else if (inDecimals) {
            // A '#' decimal adds nothing, because a whole number has no significant decimals.
            if (c == '0') ++pattern.minimumDecimals;
        } else {
            // Every placeholder after the first '0' is a required digit as well.
            wholeDigitsRequired = wholeDigitsRequired || c == '0';
            if (wholeDigitsRequired) ++pattern.minimumWholeDigits;
        }
    }
    return pattern;
}

std::string GroupThousands(const std::string& digits) {
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: for "1234567"
        // that is before the 2 and before the 5, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// Adding 1 before negating and again afterwards keeps each step in range: for -5, -(-4) is 4, and
// 4 + 1 is 5.
std::string MagnitudeDigits(std::int64_t value) {
    // The magnitude of the smallest 64-bit value does not fit a signed 64-bit integer.
    const std::uint64_t magnitude =
        value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1u : static_cast<std::uint64_t>(value);
    return std::to_string(magnitude);
}

}  // namespace

std::string FormatNumber(std::int64_t value, std::string_view format) {
    if (format.empty()) return std::to_string(value);
    const NumberPattern pattern = ParsePattern(format);
    std::string digits = MagnitudeDigits(value);
    // A zero is written only as far as the format requires digits.
    if (digits == "0") digits.clear();
    if (static_cast<int>(digits.size()) < pattern.minimumWholeDigits)
        digits.insert(0, static_cast<std::size_t>(pattern.minimumWholeDigits) - digits.size(), '0');
    // Grouping follows the padding so that added zeros are grouped too: 5 with "0,000" becomes
    // "0005" and then "0,005".
    if (pattern.grouped) digits = GroupThousands(digits);
    if (pattern.minimumDecimals > 0)
        digits += '.' + std::string(static_cast<std::size_t>(pattern.minimumDecimals), '0');
    // The sign goes before the prefix, so -5 with "$0" gives "-$5".
    return (value < 0 ? "-" : "") + std::string(pattern.prefix) + digits + std::string(pattern.suffix);
}

std::string FormatFloat(float value) {
    // Handled first because their text has no exponent, which the parsing below depends on.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest form of a float has at most nine digits plus sign, point and exponent, so 32
    // characters are enough.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    // text is "[-]d[.ddd]e±xx": the shortest digits that read back as the same float.
    const std::size_t exponentAt = text.find('e');
    const bool negative = text.front() == '-';
    // Dropping the point leaves bare digits whose scale is held by the exponent: 1234.5 is written
    // "1.2345e+03" and becomes "12345" with exponent 3.
    std::string digits;
    for (const char c : text.substr(negative ? 1 : 0, exponentAt - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(text.substr(exponentAt + 1)).c_str());
    const std::string sign = negative ? "-" : "";
    // Negative zero keeps its sign and gives "-0".
    if (digits == "0") return sign + "0";

    // The number of digits before the decimal point; zero or less means that zeros follow the
    // point first. 1234.5 gives 4 and 0.001 gives -2.
    const int wholeDigits = exponent + 1;
    if (wholeDigits > 9 || wholeDigits < -3) {
        std::string mantissa = digits.substr(0, 1);
        if (digits.size() > 1) mantissa += '.' + digits.substr(1);
        // The exponent gets at least two digits, so 1.5e-05 is written "1.5E-05".
        const int magnitude = std::abs(exponent);
        return sign + mantissa + "E" + (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") +
               std::to_string(magnitude);
    }
    // For 0.001 this writes "0.", two zeros and the digit "1".
    if (wholeDigits <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-wholeDigits), '0') + digits;
    // The digits end before the decimal point, so zeros fill the gap: 1200 has the digits "12" and
    // four whole places.
    if (static_cast<std::size_t>(wholeDigits) >= digits.size())
        return sign + digits + std::string(static_cast<std::size_t>(wholeDigits) - digits.size(), '0');
    return sign + digits.substr(0, static_cast<std::size_t>(wholeDigits)) + '.' +
           digits.substr(static_cast<std::size_t>(wholeDigits));
}

// The search goes on behind each placeholder in the pattern and never looks at inserted text, so a
// text that itself contains "{0}" is copied as it is.
std::string FillPlaceholder(std::string_view pattern, std::string_view text) {
    constexpr std::string_view PLACEHOLDER = "{0}";
    std::string filled;
    std::size_t from = 0;
    for (std::size_t at = pattern.find(PLACEHOLDER); at != std::string_view::npos;
         at = pattern.find(PLACEHOLDER, from)) {
        filled.append(pattern.substr(from, at - from)).append(text);
        from = at + PLACEHOLDER.size();
    }
    // Adds what follows the last placeholder, or the whole pattern when it has none.
    return filled.append(pattern.substr(from));
}

}  // namespace PXGameplay
