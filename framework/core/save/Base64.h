#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace PXCore::Utils {

// Standard Base64 (RFC 4648 alphabet with '+' and '/'), padded with '=', no line breaks.
std::string EncodeBase64(std::string_view bytes);

// The bytes, or nothing when the text is not padded standard Base64 (wrong length, a character
// outside the alphabet, misplaced padding, non-zero bits after the last byte).
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace PXCore::Utils
