/*
 * Guards numbers and text on their way into and out of JSON, so a record is refused rather than
 * silently altered. Range checks come before each narrowing, and failures surface as
 * std::invalid_argument.
 */
#include "engine/assets/RecordSerializer.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// nlohmann writes a NaN or an infinity as null, which would read back as a kind error.
void RequireFiniteNumbers(const nlohmann::json& json) {
    if (json.is_number_float() && !std::isfinite(json.get<double>())) {
        throw std::invalid_argument("record holds a non-finite number");
    }
    if (json.is_structured()) {
        for (const nlohmann::json& child : json) {
            RequireFiniteNumbers(child);
        }
    }
}

}  // namespace

std::string RecordSerializer::Dump(const nlohmann::json& json) {
    RequireFiniteNumbers(json);
    try {
        return json.dump();
    } catch (const nlohmann::json::exception& error) {
        throw std::invalid_argument(std::string("record cannot be written as JSON: ") + error.what());
    }
}

float RecordSerializer::ReadFloat(const nlohmann::json& number) {
    const double value = number.get<double>();
    // Checked before the cast, whose result is undefined beyond the float range: 1e39 is refused,
    // while 0.1 is merely rounded.
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw std::invalid_argument("record float out of range: " + number.dump());
    }
    return static_cast<float>(value);
}

std::int64_t RecordSerializer::ReadInteger(const nlohmann::json& integer, bool thirtyTwoBits) {
    const std::int64_t low =
        thirtyTwoBits ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int64_t>::min();
    const std::int64_t high =
        thirtyTwoBits ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int64_t>::max();
    // An unsigned value needs no lower check. With thirtyTwoBits set, 3000000000 exceeds
    // 2147483647 and drops to the throw below.
    if (integer.is_number_unsigned()) {
        const auto value = integer.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(high)) {
            return static_cast<std::int64_t>(value);
        }
    } else {
        const auto value = integer.get<std::int64_t>();
        if (value >= low && value <= high) {
            return value;
        }
    }
    throw std::invalid_argument("record integer out of range: " + integer.dump());
}

}  // namespace engine
