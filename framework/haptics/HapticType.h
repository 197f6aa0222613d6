#pragma once

#include <cstdint>

#include "engine/assets/Fields.h"

namespace PXHaptics {

// The kinds of pulse callers ask for. The Android back-end gives every kind the same feedback.
enum class HapticType : std::int32_t {
    SELECTION = 0,
    LIGHT = 1,
    MEDIUM = 2,
    HEAVY = 3,
    NOTIFICATION = 4,
    SUCCESS = 5,
    WARNING = 6,
    FAIL = 7,
};

}  // namespace PXHaptics

ENGINE_ENUM_NAMES(PXHaptics::HapticType, {"SELECTION", PXHaptics::HapticType::SELECTION},
                  {"LIGHT", PXHaptics::HapticType::LIGHT}, {"MEDIUM", PXHaptics::HapticType::MEDIUM},
                  {"HEAVY", PXHaptics::HapticType::HEAVY}, {"NOTIFICATION", PXHaptics::HapticType::NOTIFICATION},
                  {"SUCCESS", PXHaptics::HapticType::SUCCESS}, {"WARNING", PXHaptics::HapticType::WARNING},
                  {"FAIL", PXHaptics::HapticType::FAIL});
