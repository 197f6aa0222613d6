/*
 * Turns a JsonValue tree into JSON text made only of printable ASCII, apart from the line breaks
 * of the pretty form. Serialize runs one Writer, whose Write picks the WriteHeld overload for the
 * held kind; lists and maps call Write again one level deeper, all appending to the same string. A
 * floating value that cannot be written makes each level return false at once, and Serialize then
 * drops the partial text and returns nullopt. A Writer serves one tree, since Take moves its text
 * out.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/core/save/JsonSerializer.h"
#include "framework/core/save/Utf8Codec.h"

namespace PXCore::Utils {
namespace {

constexpr std::string_view PRETTY_INDENT = "   ";
constexpr int SIGNIFICANT_DIGITS = 15;

void AppendHexUnit(std::string& out, std::uint32_t unit) {
    constexpr std::string_view digits = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.push_back(digits[(unit >> static_cast<unsigned>(shift)) & 0xFU]);
    }
}

std::size_t PlainRunEnd(std::string_view text, std::size_t position) {
    while (position < text.size()) {
        const char c = text[position];
        // Where char is signed, bytes from 0x80 up are negative and caught by the first test;
        // where it is unsigned, the second catches them. Either way UTF-8 sequences end the run,
        // and so does 0x7F.
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
            break;
        }
        ++position;
    }
    return position;
}

void AppendString(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t position = 0;
    while (position < text.size()) {
        // Runs of printable ASCII other than the quote and the backslash go out as they are.
        const std::size_t plainEnd = PlainRunEnd(text, position);
        if (plainEnd > position) {
            out.append(text.data() + position, plainEnd - position);
            position = plainEnd;
            continue;
        }
        const char32_t codePoint = NextCodePoint(text, position);
        switch (codePoint) {
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case U'\b': out += "\\b"; break;
            case U'\t': out += "\\t"; break;
            case U'\n': out += "\\n"; break;
            case U'\f': out += "\\f"; break;
            case U'\r': out += "\\r"; break;
            default:
                if (codePoint >= 0x20 && codePoint <= 0x7E) {
                    out.push_back(static_cast<char>(codePoint));
                } else if (codePoint < 0x10000) {
                    AppendHexUnit(out, codePoint);
                } else {
                    // Outside the basic plane a character is two UTF-16 units.
                    const std::uint32_t offset = codePoint - 0x10000;
                    AppendHexUnit(out, 0xD800 + (offset >> 10U));
                    AppendHexUnit(out, 0xDC00 + (offset & 0x3FFU));
                }
        }
    }
    out.push_back('"');
}

template <typename Integer>
void AppendInteger(std::string& out, Integer value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion fits.
    // to_chars writes no terminator; result.ptr marks the end.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// The general format with up to 15 significant digits, except that an exponent form always
// carries a decimal point ("1.0E-05", not "1E-05"): the reader takes a number without "." for an
// integer and would refuse it. Returns false for values the reader could not take back.
bool AppendFloating(std::string& out, double value) {
    if (!std::isfinite(value)) {
        return false;
    }
    // Fifteen digits with a sign, a point and an exponent or leading zeros stay under 25
    // characters, so this conversion cannot run out of room.
    std::array<char, 40> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general,
                                      SIGNIFICANT_DIGITS);
    std::string text(buffer.data(), result.ptr);
    // 1e15 comes out as 1e+15 and becomes 1.0E+15, 2.5e20 becomes 2.5E+20, and 100.0 stays 100,
    // which the reader takes for an integer.
    const std::size_t exponent = text.find('e');
    const bool hasPoint = text.find('.') != std::string::npos;
    if (exponent != std::string::npos) {
        text[exponent] = 'E';
        if (!hasPoint) {
            text.insert(exponent, ".0");
        }
    }
    // Text with a decimal point is read back in single precision; beyond its range it would fail.
    if (text.find('.') != std::string::npos && std::abs(value) > std::numeric_limits<float>::max()) {
        float narrowed = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), narrowed);
        if (parsed.ec != std::errc{}) {
            return false;
        }
    }
    out += text;
    return true;
}

class Writer {
public:
    explicit Writer(bool pretty) : m_pretty(pretty) { m_out.reserve(JsonSerializer::BUILDER_CAPACITY); }

    bool Write(const JsonValue& value, int depth) {
        return std::visit([&](const auto& held) { return WriteHeld(held, depth); }, value.storage());
    }

    std::string Take() { return std::move(m_out); }

private:
    bool WriteHeld(std::nullptr_t, int) {
        m_out += "null";
        return true;
    }
    bool WriteHeld(bool held, int) {
        m_out += held ? "true" : "false";
        return true;
    }
    // Integers are written digit for digit: for up to 15 digits that is the general format, and
    // longer 64-bit values would otherwise come back as rounded floats.
    bool WriteHeld(std::int32_t held, int) {
        AppendInteger(m_out, held);
        return true;
    }
    bool WriteHeld(std::int64_t held, int) {
        AppendInteger(m_out, held);
        return true;
    }
    // Widening is exact, so the float's own binary value shows: 0.1f is written as
    // 0.100000001490116, which rounds back to 0.1f in single precision.
    bool WriteHeld(float held, int) { return AppendFloating(m_out, static_cast<double>(held)); }
    bool WriteHeld(double held, int) { return AppendFloating(m_out, held); }
    bool WriteHeld(const std::string& held, int) {
        AppendString(m_out, held);
        return true;
    }

    bool WriteHeld(const JsonList& list, int depth) {
        if (list.empty()) {
            m_out += "[]";
            return true;
        }
        m_out.push_back('[');
        bool first = true;
        for (const JsonValue& element : list) {
            // Elements sit one level deeper than the closing bracket. A list of 1 and 2 is [1, 2]
            // in the compact form, while the pretty form gives each element its own line.
            Separate(first, depth + 1);
            if (!Write(element, depth + 1)) {
                return false;
            }
        }
        Close(']', depth);
        return true;
    }

    bool WriteHeld(const JsonMap& map, int depth) {
        if (map.Empty()) {
            m_out += "{}";
            return true;
        }
        // Sorting pointers leaves the map untouched and copies no values. Only pretty text is
        // ordered by key, byte by byte, so "Z" comes before "a"; compact text keeps the map's own
        // iteration order.
        std::vector<const JsonMember*> members;
        members.reserve(map.Size());
        for (const JsonMember& member : map) {
            members.push_back(&member);
        }
        if (m_pretty) {
            std::sort(members.begin(), members.end(),
                      [](const JsonMember* a, const JsonMember* b) { return a->key < b->key; });
        }
        m_out.push_back('{');
        bool first = true;
        for (const JsonMember* member : members) {
            Separate(first, depth + 1);
            AppendString(m_out, member->key);
            m_out += m_pretty ? ": " : ":";
            if (!Write(member->value, depth + 1)) {
                return false;
            }
        }
        Close('}', depth);
        return true;
    }

    void Separate(bool& first, int depth) {
        if (!first) {
            m_out += m_pretty ? "," : ", ";
        }
        first = false;
        if (m_pretty) {
            NewLine(depth);
        }
    }

    void Close(char bracket, int depth) {
        if (m_pretty) {
            NewLine(depth);
        }
        m_out.push_back(bracket);
    }

    void NewLine(int depth) {
        m_out.push_back('\n');
        for (int i = 0; i < depth; ++i) {
            m_out += PRETTY_INDENT;
        }
    }

    bool m_pretty;
    std::string m_out;
};

}  // namespace

std::optional<std::string> JsonSerializer::Serialize(const JsonValue& value, bool pretty) {
    Writer writer(pretty);
    if (!writer.Write(value, 0)) {
        return std::nullopt;
    }
    return writer.Take();
}

}  // namespace PXCore::Utils
