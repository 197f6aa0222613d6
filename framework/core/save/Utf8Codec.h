#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace PXCore::Utils {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The code point that starts at text[position], advancing position past it. A malformed or
// truncated sequence, an overlong form or an encoded surrogate yields U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& position);

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace PXCore::Utils
