#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonParse.h"

namespace engine {

// Element types a plain record's list fields may hold.
template <typename T>
concept RecordElement = std::same_as<T, std::string> || std::same_as<T, std::int32_t> ||
    std::same_as<T, std::int64_t> || std::same_as<T, float> || std::same_as<T, bool>;

// Turns plain records into compact JSON text (no whitespace) and back. A record type provides
// ADL functions to_json(nlohmann::json&, const R&) and from_json(const nlohmann::json&, R&); its
// list fields read through ReadList so that a value of the wrong kind or range fails the read
// instead of being silently converted.
class RecordSerializer {
public:
    // Throws std::invalid_argument when the record holds something JSON cannot carry faithfully:
    // a string that is not valid UTF-8 or a non-finite float.
    template <typename Record>
    static std::string ToJson(const Record& record) {
        const nlohmann::json json = record;
        return Dump(json);
    }

    // The record, or nothing when the text is not JSON or does not have the record's shape.
    template <typename Record>
    static std::optional<Record> FromJson(std::string_view text) {
        try {
            return ParseJson(text).get<Record>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // The elements of a JSON array. Throws std::invalid_argument when it is not an array or an
    // element is not of type T (integers must be integral and in range; floats any number).
    template <RecordElement T>
    static std::vector<T> ReadList(const nlohmann::json& array) {
        if (!array.is_array()) {
            throw std::invalid_argument("record field is not a list");
        }
        std::vector<T> out;
        out.reserve(array.size());
        for (const nlohmann::json& element : array) {
            out.push_back(ReadElement<T>(element));
        }
        return out;
    }

private:
    static std::string Dump(const nlohmann::json& json);

    template <RecordElement T>
    static T ReadElement(const nlohmann::json& element) {
        if constexpr (std::same_as<T, std::string>) {
            if (element.is_string()) {
                return element.get<std::string>();
            }
        } else if constexpr (std::same_as<T, bool>) {
            if (element.is_boolean()) {
                return element.get<bool>();
            }
        } else if constexpr (std::same_as<T, float>) {
            if (element.is_number()) {
                return ReadFloat(element);
            }
        } else {
            if (element.is_number_integer()) {
                return static_cast<T>(ReadInteger(element, sizeof(T) == sizeof(std::int32_t)));
            }
        }
        throw std::invalid_argument("record list element has the wrong kind: " + element.dump());
    }

    static float ReadFloat(const nlohmann::json& number);
    // Throws std::invalid_argument when the integer does not fit 32 (or else 64) bits.
    static std::int64_t ReadInteger(const nlohmann::json& integer, bool thirtyTwoBits);
};

}  // namespace engine
