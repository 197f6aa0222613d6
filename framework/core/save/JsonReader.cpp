/*
 * Turns JSON text into a JsonValue in one pass, by recursive descent over a shared position.
 * Deserialize builds a Reader for one text; ReadDocument starts ReadValue, which picks a branch by
 * the first character, and ReadObject and ReadList call ReadValue again for what they hold. Number
 * tokens go to the free functions above the class, which choose the numeric kind from the token's
 * text. A failure is an empty optional handed up through the callers, so a decode yields the whole
 * document or nothing.
 */
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "framework/core/save/JsonSerializer.h"
#include "framework/core/save/Utf8Codec.h"

namespace PXCore::Utils {
namespace {

constexpr std::string_view NUMBER_CHARACTERS = "0123456789+-.eE";

bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The number grammar takes one leading sign; from_chars takes none but '-'.
std::string_view WithoutPlus(std::string_view token) {
    // "+5" becomes "5", while "+-5" keeps its plus so that from_chars rejects it; without the test
    // on the second character it would pass as -5.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+') {
        token.remove_prefix(1);
    }
    return token;
}

// The whole token has to be used up: "1-2" stops after the 1 and fails, as does a value outside
// the range of Number.
template <typename Number>
std::optional<Number> ParseWhole(std::string_view token) {
    Number value{};
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc{} || result.ptr != token.data() + token.size()) {
        return std::nullopt;
    }
    return value;
}

// Single precision, as the stored text was written. Magnitudes too small for a float become zero
// (or the nearest subnormal); magnitudes too large fail.
std::optional<float> ParseFloat(std::string_view token) {
    float value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ptr != token.data() + token.size()) {
        return std::nullopt;
    }
    if (result.ec == std::errc{}) {
        return value;
    }
    if (result.ec != std::errc::result_out_of_range) {
        return std::nullopt;
    }
    // The range error does not tell too large from too small, so the token is read again as a
    // double: 1e-60 is below 1 and rounds to zero, while 1e60 fails. Where a double is out of
    // range as well, as with 1e-400, the exponent's sign in the text decides.
    double wide = 0;
    const auto widened = std::from_chars(token.data(), token.data() + token.size(), wide);
    const bool tooSmall = widened.ec == std::errc{} ? std::abs(wide) < 1.0
                                                    : token.find("e-") != std::string_view::npos ||
                                                          token.find("E-") != std::string_view::npos;
    if (!tooSmall) {
        return std::nullopt;
    }
    // For 1e-400 wide is still 0, so the sign has to come from the token; -1e-400 becomes negative
    // zero.
    const bool negative = token.front() == '-';
    return static_cast<float>(negative ? -std::abs(wide) : std::abs(wide));
}

std::optional<JsonValue> ParseNumber(std::string_view token) {
    token = WithoutPlus(token);
    // An exponent makes a float even without a decimal point: other writers put 0.00001 as 1e-05.
    if (token.find_first_of(".eE") != std::string_view::npos) {
        if (const auto value = ParseFloat(token)) {
            return JsonValue(*value);
        }
        return std::nullopt;
    }
    // The length rule counts the characters as written, sign included.
    if (token.size() <= 9) {
        // Nine characters hold at most 999999999, so a failure here means a malformed token, not
        // an overflow.
        if (const auto value = ParseWhole<std::int32_t>(token)) {
            return JsonValue(*value);
        }
        return std::nullopt;
    }
    const auto value = ParseWhole<std::int64_t>(token);
    if (!value) {
        return std::nullopt;
    }
    // "2147483647" becomes 32-bit and "2147483648" stays 64-bit. The lower bound is -2147483647,
    // so "-2147483648" stays 64-bit too.
    constexpr std::int64_t largest32 = std::numeric_limits<std::int32_t>::max();
    if (token.size() <= 11 && *value >= -largest32 && *value <= largest32) {
        return JsonValue(static_cast<std::int32_t>(*value));
    }
    return JsonValue(*value);
}

// Holds a view of the text, which must outlive the reader. A failed read leaves the position
// wherever it stopped, so one Reader serves one document.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) { m_builder.reserve(JsonSerializer::BUILDER_CAPACITY); }

    std::optional<JsonValue> ReadDocument() {
        auto value = ReadValue(0);
        SkipWhitespace();
        if (!value || m_position != m_text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    // depth is the number of objects and lists already open around this value. The outermost
    // container gets 1, so 256 nested lists are accepted and the 257th fails.
    std::optional<JsonValue> ReadValue(int depth) {
        SkipWhitespace();
        if (AtEnd()) {
            return std::nullopt;
        }
        const char c = m_text[m_position];
        if (c == '{') {
            return ReadObject(depth + 1);
        }
        if (c == '[') {
            return ReadList(depth + 1);
        }
        if (c == '"') {
            if (auto text = ReadString()) {
                return JsonValue(std::move(*text));
            }
            return std::nullopt;
        }
        if (NUMBER_CHARACTERS.find(c) != std::string_view::npos) {
            const std::size_t start = m_position;
            // Takes the longest run of number characters without checking their order; ParseNumber
            // then refuses a run such as "1.2.3".
            while (!AtEnd() && NUMBER_CHARACTERS.find(m_text[m_position]) != std::string_view::npos) {
                ++m_position;
            }
            return ParseNumber(m_text.substr(start, m_position - start));
        }
        return ReadWord();
    }

    // Matches case-sensitively. A character that starts no value gives an empty word and fails,
    // which is also how the "]" after the comma in "[1,]" is refused.
    std::optional<JsonValue> ReadWord() {
        const std::size_t start = m_position;
        while (!AtEnd() && IsWordCharacter(m_text[m_position])) {
            ++m_position;
        }
        const std::string_view word = m_text.substr(start, m_position - start);
        if (word == "true") {
            return JsonValue(true);
        }
        if (word == "false") {
            return JsonValue(false);
        }
        if (word == "null") {
            return JsonValue(nullptr);
        }
        return std::nullopt;
    }

    std::optional<JsonValue> ReadObject(int depth) {
        if (depth > JsonSerializer::MAX_DEPTH) {
            return std::nullopt;
        }
        ++m_position;  // '{'
        JsonMap map;
        SkipWhitespace();
        if (Consume('}')) {
            return JsonValue(std::move(map));
        }
        while (true) {
            SkipWhitespace();
            // After a comma another key is required, so {"a":1,} fails. The test also ensures the
            // position is on a quote, which ReadString skips unchecked.
            if (AtEnd() || m_text[m_position] != '"') {
                return std::nullopt;
            }
            // The key must be its own copy, because reading the value may reuse m_builder.
            auto key = ReadString();
            SkipWhitespace();
            if (!key || !Consume(':')) {
                return std::nullopt;
            }
            auto value = ReadValue(depth);
            if (!value) {
                return std::nullopt;
            }
            // A repeated key keeps the last value.
            map.Set(*key, std::move(*value));
            SkipWhitespace();
            if (Consume('}')) {
                return JsonValue(std::move(map));
            }
            if (!Consume(',')) {
                return std::nullopt;
            }
        }
    }

    std::optional<JsonValue> ReadList(int depth) {
        if (depth > JsonSerializer::MAX_DEPTH) {
            return std::nullopt;
        }
        ++m_position;  // '['
        JsonList list;
        SkipWhitespace();
        if (Consume(']')) {
            return JsonValue(std::move(list));
        }
        while (true) {
            auto element = ReadValue(depth);
            if (!element) {
                return std::nullopt;
            }
            list.push_back(std::move(*element));
            SkipWhitespace();
            if (Consume(']')) {
                return JsonValue(std::move(list));
            }
            if (!Consume(',')) {
                return std::nullopt;
            }
        }
    }

    // The token is built in one buffer kept for the whole read; each string returned is a copy of
    // its own size, so a store of many short strings does not keep a large buffer per value.
    std::optional<std::string> ReadString() {
        ++m_position;  // opening quote
        std::string& out = m_builder;
        out.clear();
        while (!AtEnd()) {
            const char c = m_text[m_position++];
            if (c == '"') {
                return std::string(out);
            }
            if (c != '\\') {
                // Other bytes are copied as they stand, so multi-byte UTF-8 sequences stay intact.
                out.push_back(c);
                continue;
            }
            if (AtEnd()) {
                return std::nullopt;
            }
            switch (m_text[m_position++]) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u':
                    if (!ReadUnicodeEscape(out)) {
                        return std::nullopt;
                    }
                    break;
                default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // After "\u": four hex digits, and for a high surrogate the "\uXXXX" of its low half. A
    // surrogate without its partner cannot be UTF-8 and becomes U+FFFD.
    bool ReadUnicodeEscape(std::string& out) {
        const auto unit = ReadHexUnit();
        if (!unit) {
            return false;
        }
        char32_t codePoint = *unit;
        if (*unit >= 0xD800 && *unit <= 0xDBFF && m_text.substr(m_position, 2) == "\\u") {
            const std::size_t afterHigh = m_position;
            m_position += 2;
            const auto low = ReadHexUnit();
            if (!low) {
                return false;
            }
            if (*low >= 0xDC00 && *low <= 0xDFFF) {
                codePoint = 0x10000 + ((*unit - 0xD800) << 10U) + (*low - 0xDC00);
            } else {
                m_position = afterHigh;  // the next escape stands on its own
            }
        }
        AppendUtf8(out, codePoint);
        return true;
    }

    std::optional<char32_t> ReadHexUnit() {
        // Checking for all four digits at once lets the loop index without a bounds test.
        if (m_position + 4 > m_text.size()) {
            return std::nullopt;
        }
        char32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_position++];
            unit <<= 4U;
            if (c >= '0' && c <= '9') {
                unit |= static_cast<char32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                unit |= static_cast<char32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                unit |= static_cast<char32_t>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return unit;
    }

    void SkipWhitespace() {
        while (!AtEnd() && IsWhitespace(m_text[m_position])) {
            ++m_position;
        }
    }

    // Leaves the position alone on a mismatch, so callers can try the closing bracket first and
    // then the comma.
    bool Consume(char expected) {
        if (!AtEnd() && m_text[m_position] == expected) {
            ++m_position;
            return true;
        }
        return false;
    }

    bool AtEnd() const { return m_position >= m_text.size(); }

    std::string_view m_text;
    std::size_t m_position = 0;
    std::string m_builder;
};

}  // namespace

// The result owns its strings, so it stays valid after the text behind json is gone.
std::optional<JsonValue> JsonSerializer::Deserialize(std::string_view json) { return Reader(json).ReadDocument(); }

}  // namespace PXCore::Utils
