/*
 * Converts between UTF-8 bytes and code points, one at a time. Decoding takes the length from the
 * lead byte, gathers six bits from each continuation byte, then rejects values that UTF-8 forbids;
 * encoding does the reverse and picks the shortest form. Bad input turns into
 * REPLACEMENT_CHARACTER on both sides, so neither function reports an error.
 */
#include "framework/core/save/Utf8Codec.h"

namespace PXCore::Utils {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

bool IsSurrogate(char32_t codePoint) { return codePoint >= 0xD800 && codePoint <= 0xDFFF; }

}  // namespace

// position must be below text.size() on entry, since the lead byte is read before any length test.
// Every path advances it, so a loop over the text ends.
char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80U) {
        ++position;
        return lead;
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        codePoint = lead & 0x1FU;
        smallest = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        codePoint = lead & 0x0FU;
        smallest = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        codePoint = lead & 0x07U;
        smallest = 0x10000;
    } else {
        ++position;
        return REPLACEMENT_CHARACTER;
    }
    if (position + length > text.size()) {
        ++position;
        return REPLACEMENT_CHARACTER;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[position + i]);
        if (!IsContinuation(byte)) {
            // Skipping only the lead lets the interrupting byte be read afresh: E2 41 42 gives
            // U+FFFD, then A and B.
            ++position;
            return REPLACEMENT_CHARACTER;
        }
        // C3 A9 starts with 3 from the lead, then (3 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6U) | (byte & 0x3FU);
    }
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, so this overlong form is refused.
    if (codePoint < smallest || codePoint > 0x10FFFF || IsSurrogate(codePoint)) {
        ++position;
        return REPLACEMENT_CHARACTER;
    }
    position += length;
    return codePoint;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (IsSurrogate(codePoint) || codePoint > 0x10FFFF) {
        codePoint = REPLACEMENT_CHARACTER;
    }
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0U | (codePoint >> 6U)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else if (codePoint < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0U | (codePoint >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    } else {
        out.push_back(static_cast<char>(0xF0U | (codePoint >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
}

}  // namespace PXCore::Utils
