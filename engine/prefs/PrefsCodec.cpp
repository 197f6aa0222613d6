#include "engine/prefs/PrefsCodec.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::prefs {
namespace {

using nlohmann::json;

constexpr const char* SECTION_STRINGS = "strings";
constexpr const char* SECTION_INTS = "ints";
constexpr const char* SECTION_FLOATS = "floats";

std::string Quoted(std::string_view text) { return json(text).dump(-1, ' ', true, json::error_handler_t::replace); }

// Parser messages quote the bytes they stopped at; keep the log line printable.
std::string Printable(std::string_view text) {
    std::string printable(text);
    for (char& c : printable) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) {
            c = '?';
        }
    }
    return printable;
}

std::string SectionOf(const PrefsValue& value) {
    if (std::holds_alternative<std::string>(value)) {
        return SECTION_STRINGS;
    }
    return std::holds_alternative<std::int32_t>(value) ? SECTION_INTS : SECTION_FLOATS;
}

// Converts one JSON value of a section, or explains why it does not belong there.
std::string ReadValue(std::string_view section, const json& value, PrefsValue& out) {
    if (section == SECTION_STRINGS) {
        if (!value.is_string()) {
            return "is not a string";
        }
        out = value.get<std::string>();
        return {};
    }
    if (section == SECTION_INTS) {
        if (!value.is_number_integer()) {
            return "is not an integer";
        }
        constexpr auto INT32_TOP = std::numeric_limits<std::int32_t>::max();
        constexpr auto INT32_BOTTOM = std::numeric_limits<std::int32_t>::min();
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(INT32_TOP)) {
                return "is outside the 32-bit integer range";
            }
            out = static_cast<std::int32_t>(number);
            return {};
        }
        const auto number = value.get<std::int64_t>();
        if (number > INT32_TOP || number < INT32_BOTTOM) {
            return "is outside the 32-bit integer range";
        }
        out = static_cast<std::int32_t>(number);
        return {};
    }
    if (!value.is_number()) {
        return "is not a number";
    }
    const auto number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return "is outside the float range";
    }
    out = static_cast<float>(number);
    return {};
}

}  // namespace

std::string EncodePrefs(const PrefsMap& values) {
    json strings = json::object();
    json ints = json::object();
    json floats = json::object();
    for (const auto& [key, value] : values) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            strings[key] = *text;
        } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
            ints[key] = *integer;
        } else {
            // Widening is exact, and a double is written in shortest round-trip form, so the
            // narrowing on load gives back the same float.
            floats[key] = static_cast<double>(std::get<float>(value));
        }
    }
    json document = json::object();
    document[SECTION_STRINGS] = std::move(strings);
    document[SECTION_INTS] = std::move(ints);
    document[SECTION_FLOATS] = std::move(floats);
    return document.dump() + "\n";
}

DecodedPrefs DecodePrefs(std::string_view text) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        // Not only syntax: a number too large for a double (1e999) is refused as out of range.
        return {{}, "not valid JSON: " + Printable(error.what())};
    }
    if (!document.is_object()) {
        return {{}, "the top level is not a JSON object"};
    }

    // JSON of some other program (or an empty object) is not a store that merely holds nothing:
    // reading it as empty would overwrite it at the first save.
    if (!document.contains(SECTION_STRINGS) && !document.contains(SECTION_INTS) && !document.contains(SECTION_FLOATS)) {
        return {{}, "it has none of the sections \"strings\", \"ints\" and \"floats\""};
    }

    PrefsMap values;
    for (const char* section : {SECTION_STRINGS, SECTION_INTS, SECTION_FLOATS}) {
        const auto found = document.find(section);
        if (found == document.end()) {
            continue;
        }
        if (!found->is_object()) {
            return {{}, Quoted(section) + " is not a JSON object"};
        }
        for (const auto& [key, value] : found->items()) {
            PrefsValue converted;
            if (std::string fault = ReadValue(section, value, converted); !fault.empty()) {
                return {{}, Quoted(section) + " entry " + Quoted(key) + " " + fault};
            }
            const auto [existing, inserted] = values.emplace(key, std::move(converted));
            if (!inserted) {
                return {{},
                        "key " + Quoted(key) + " is in both " + Quoted(SectionOf(existing->second)) + " and " +
                            Quoted(section)};
            }
        }
    }
    return {std::move(values), {}};
}

}  // namespace engine::prefs
