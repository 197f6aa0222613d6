// The save store's JSON reader on any text: it either refuses the text or gives a value that the
// writer puts back into text which reads back to the same data.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/prefs/Utf8.h"
#include "framework/core/save/JsonSerializer.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::Require;
using PXCore::Utils::JsonList;
using PXCore::Utils::JsonMap;
using PXCore::Utils::JsonSerializer;
using PXCore::Utils::JsonValue;

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

std::optional<std::int64_t> Whole(const JsonValue& value) {
    if (const auto* small = value.As<std::int32_t>()) return *small;
    if (const auto* large = value.As<std::int64_t>()) return *large;
    return std::nullopt;
}

// The same data, up to what the text form cannot tell apart: the kind a number is read back as
// (100.0 is written "100"), the sign of a zero, and bytes that are not UTF-8 (written as U+FFFD).
bool SameData(const JsonValue& original, const JsonValue& reread) {
    if (original.IsNumber()) {
        if (!reread.IsNumber()) return false;
        const auto a = Whole(original);
        const auto b = Whole(reread);
        return a && b ? *a == *b : original.NumberAsDouble() == reread.NumberAsDouble();
    }
    if (const auto* text = original.As<std::string>()) {
        const auto* other = reread.As<std::string>();
        return other != nullptr && (*text == *other || !engine::prefs::IsValidUtf8(*text));
    }
    if (const auto* list = original.As<JsonList>()) {
        const auto* other = reread.As<JsonList>();
        if (other == nullptr || other->size() != list->size()) return false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!SameData((*list)[i], (*other)[i])) return false;
        }
        return true;
    }
    if (const auto* map = original.As<JsonMap>()) {
        const auto* other = reread.As<JsonMap>();
        if (other == nullptr) return false;
        // Keys that are not UTF-8 come back with U+FFFD in them, and may then fall together with
        // each other or with a key that held U+FFFD already.
        bool allKeysKept = true;
        for (const auto& member : *map) allKeysKept = allKeysKept && engine::prefs::IsValidUtf8(member.key);
        for (const auto& member : *map) {
            const bool mayHaveChanged =
                !engine::prefs::IsValidUtf8(member.key) || member.key.find(REPLACEMENT) != std::string::npos;
            if (!allKeysKept && mayHaveChanged) continue;
            const JsonValue* found = other->Find(member.key);
            if (found == nullptr || !SameData(member.value, *found)) return false;
        }
        return !allKeysKept || other->Size() == map->Size();
    }
    return original == reread;
}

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
    Require(SameData(*value, reread), "the written text reads back as other data: " + once);
    // After one round trip the text no longer changes.
    const std::string twice = Written(reread);
    Require(Written(Reread(twice)) == twice, "the text keeps changing on round trips: " + twice);

    Require(JsonSerializer::Serialize(*value, true).has_value(), "the pretty form cannot be written");
    return 0;
}
