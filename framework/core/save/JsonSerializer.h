#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/save/JsonValue.h"

namespace PXCore::Utils {

// The framework's own JSON text form, used for every bucket of the save store.
//
// Writer: entries and elements joined by ", ", a colon without a space, numbers in the general
// format with up to 15 significant digits. The pretty form (three-space indent, a space after the
// colon, keys sorted) is for people reading a dump and is never stored.
//
// Reader: numbers are told apart by their text — with "." or an exponent a float, up to 9 characters a 32-bit
// integer, 10 or 11 characters a 64-bit integer kept as 32-bit when it fits, 12 or more a 64-bit
// integer. Any token that does not parse fails the whole decode.
class JsonSerializer {
public:
    // Initial size of the writer's text buffer and of the one buffer the reader builds strings in.
    static constexpr std::size_t BUILDER_CAPACITY = 2000;

    // The JSON text, or nothing when a value cannot be written in a form Deserialize takes back
    // (a non-finite number, a fractional number beyond single-precision range).
    static std::optional<std::string> Serialize(const JsonValue& value, bool pretty = false);

    // The decoded value, or nothing when any token fails, the text ends early, something other
    // than whitespace follows the value, or nesting is deeper than MAX_DEPTH.
    static std::optional<JsonValue> Deserialize(std::string_view json);

    // Nesting limit of the reader, so hostile text cannot exhaust the stack.
    static constexpr int MAX_DEPTH = 256;
};

}  // namespace PXCore::Utils
