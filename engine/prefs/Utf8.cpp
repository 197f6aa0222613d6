/*
 * Checks UTF-8 in one pass: the lead byte fixes the sequence length and the range of the second
 * byte, then the remaining bytes are checked and skipped together.
 */
#include "engine/prefs/Utf8.h"

#include <cstddef>

namespace engine::prefs {

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // Bounds of the second byte exclude overlong forms, surrogates and values past U+10FFFF.
        unsigned char secondMin = 0x80;
        unsigned char secondMax = 0xBF;
        // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so
        // neither is a lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) secondMin = 0xA0;
            // U+D800 would be ED A0 80, and A0 is above this limit.
            if (lead == 0xED) secondMax = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) secondMin = 0x90;
            if (lead == 0xF4) secondMax = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of text is invalid; past this test the reads below stay in
        // bounds.
        if (size - i < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < secondMin || second > secondMax) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            const auto continuation = static_cast<unsigned char>(text[i + k]);
            if (continuation < 0x80 || continuation > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace engine::prefs
