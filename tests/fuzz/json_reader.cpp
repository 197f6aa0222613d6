// The save store's JSON reader on any text: it either refuses the text or gives a value that the
// writer puts back into text which reads back to the same data.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/core/save/JsonSerializer.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::Require;
using PXCore::Utils::JsonSerializer;
using PXCore::Utils::JsonValue;

std::string Written(const JsonValue& value) {
    const std::optional<std::string> text = JsonSerializer::Serialize(value);
    Require(text.has_value(), "a value the reader gave cannot be written");
    return *text;
}

JsonValue Reread(const std::string& text) {
    std::optional<JsonValue> value = JsonSerializer::Deserialize(text);
    Require(value.has_value(), "the writer's text is refused by the reader: " + text);
    return std::move(*value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<JsonValue> value = JsonSerializer::Deserialize(fuzz_support::AsText(data, size));
    if (!value) return 0;

    const std::string once = Written(*value);
    const JsonValue reread = Reread(once);
    Require(fuzz_support::SameSavedData(*value, reread), "the written text reads back as other data: " + once);
    // After one round trip the text no longer changes.
    const std::string twice = Written(reread);
    Require(Written(Reread(twice)) == twice, "the text keeps changing on round trips: " + twice);

    Require(JsonSerializer::Serialize(*value, true).has_value(), "the pretty form cannot be written");
    return 0;
}
