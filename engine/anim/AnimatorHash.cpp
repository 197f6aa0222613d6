/*
 * Computes CRC-32 a byte at a time from a 256-entry table built at compile time.
 */
#include "engine/anim/AnimatorHash.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kCrcTable = MakeCrcTable();

}  // namespace

int AnimatorStringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : name) crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    // Sums above 0x7FFFFFFF come out negative, so a negative hash is as valid as a positive one.
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

}  // namespace engine
