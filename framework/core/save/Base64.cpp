/*
 * Converts between raw bytes and padded Base64 text. Encoding takes three bytes at a time and
 * writes four symbols, then pads what remains. Decoding strips the padding, gathers six bits per
 * symbol and gives out a byte whenever eight are ready, refusing malformed text as a whole.
 */
#include "framework/core/save/Base64.h"

#include <array>
#include <cstdint>

namespace PXCore::Utils {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t NOT_IN_ALPHABET = 0xFF;

// Inverts ALPHABET at compile time: 'A' maps to 0 and '/' to 63. The marker 0xFF lies above 63, so
// it cannot be mistaken for a symbol's value.
constexpr std::array<std::uint8_t, 256> BuildDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(NOT_IN_ALPHABET);
    for (std::size_t i = 0; i < ALPHABET.size(); ++i) {
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> DECODE_TABLE = BuildDecodeTable();

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    // Four symbols for each group of three bytes, rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts to unsigned char stop bytes above 0x7F from being sign-extended into the
        // neighbouring bits. "abc" becomes 0x616263, which splits into 24, 22, 9 and 35, or
        // "YWJj".
        const std::uint32_t group = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16U) |
                                    (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8U) |
                                    static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(ALPHABET[(group >> 18U) & 0x3FU]);
        out.push_back(ALPHABET[(group >> 12U) & 0x3FU]);
        out.push_back(ALPHABET[(group >> 6U) & 0x3FU]);
        out.push_back(ALPHABET[group & 0x3FU]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing low bits stay zero: "a" gives "YQ==" and "ab"
        // gives "YWI=".
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16U;
        if (rest == 2) {
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8U;
        }
        out.push_back(ALPHABET[(group >> 18U) & 0x3FU]);
        out.push_back(ALPHABET[(group >> 12U) & 0x3FU]);
        out.push_back(rest == 2 ? ALPHABET[(group >> 6U) & 0x3FU] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    // Only the last two characters can count as padding. An '=' further forward reaches the loop
    // and is refused there as outside the alphabet.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    const std::size_t symbols = text.size() - padding;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < symbols; ++i) {
        const std::uint8_t sextet = DECODE_TABLE[static_cast<unsigned char>(text[i])];
        if (sextet == NOT_IN_ALPHABET) {
            return std::nullopt;
        }
        // Old bits may run off the top, but they have been written out by then. Within a group
        // bitCount goes 6, 4, 2, 0 after each symbol, giving three bytes.
        bits = (bits << 6U) | sextet;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<char>((bits >> static_cast<unsigned>(bitCount)) & 0xFFU));
        }
    }
    // Leftover bits of a padded group must be zero, or the text was not made by an encoder.
    if ((bits & ((1U << static_cast<unsigned>(bitCount)) - 1U)) != 0) {
        // "YR==" ends up here: its last four bits are 0001, where "YQ==" has 0000.
        return std::nullopt;
    }
    return out;
}

}  // namespace PXCore::Utils
