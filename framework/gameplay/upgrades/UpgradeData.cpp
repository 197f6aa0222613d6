#include "framework/gameplay/upgrades/UpgradeData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Mathf.h"

ENGINE_REGISTER_ASSET(PXGameplay::UpgradeData, "UpgradeData");

namespace PXGameplay {

namespace {

// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
std::int64_t TruncateToLong(float value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable as a float; every float below it fits.
    constexpr float LIMIT = 9223372036854775808.0f;
    if (value >= LIMIT) return std::numeric_limits<std::int64_t>::max();
    if (value <= -LIMIT) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

void RequireLevel(std::int32_t level) {
    if (level < 0) throw std::out_of_range("upgrade level " + std::to_string(level) + " is below 0");
}

// The level squared in single precision, truncated to an integer as the quadratic rule asks.
float QuadraticSteps(std::int32_t level) {
    const float levelAsFloat = static_cast<float>(level);
    const float squared = levelAsFloat * levelAsFloat;
    return static_cast<float>(TruncateToLong(squared));
}

// The table entry for `level`; the last entry serves every level past the end.
float ManualEntry(const std::vector<float>& entries, std::int32_t level) {
    return entries[std::min(static_cast<std::size_t>(level), entries.size() - 1)];
}

}  // namespace

void UpgradeData::Reflect(engine::Fields& f) {
    f("m_name", m_name);
    f("m_costFormat", m_costFormat);
    f("m_benefitFormat", m_benefitFormat);
    f("m_cost", m_cost);
    f("m_value", m_value);
    f("m_levelCap", m_levelCap);
    f("m_freeUpgradeAfterUpgrading", m_freeUpgradeAfterUpgrading);
    f("m_order", m_order);
}

std::int64_t UpgradeData::GetCost(std::int32_t level) const {
    RequireLevel(level);
    if (!m_cost.manualEntry.empty()) return TruncateToLong(ManualEntry(m_cost.manualEntry, level));
    const float initial = static_cast<float>(m_cost.initialValue);
    if (m_cost.exponential) {
        const float growth = std::pow(m_cost.increaseValue, static_cast<float>(level));
        return TruncateToLong(growth * initial);
    }
    if (m_cost.quadratic) {
        const float steps = m_cost.increaseValue * QuadraticSteps(level);
        return TruncateToLong(steps + initial);
    }
    const std::int64_t step = TruncateToLong(engine::Mathf::Round(m_cost.increaseValue));
    std::int64_t growth = 0;
    std::int64_t price = 0;
    // Past the 64-bit range the price stops at the end the step runs towards (the level is >= 0).
    if (__builtin_mul_overflow(step, static_cast<std::int64_t>(level), &growth) ||
        __builtin_add_overflow(m_cost.initialValue, growth, &price)) {
        return step > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return price;
}

float UpgradeData::GetValue(std::int32_t level, bool capped) const {
    RequireLevel(level);
    if (capped && m_levelCap.IsInternal()) level = std::min(level, m_levelCap.maxLevel);
    if (!m_value.manualEntry.empty()) return ManualEntry(m_value.manualEntry, level);
    if (m_value.exponential) return m_value.initialValue * std::pow(m_value.increaseValue, static_cast<float>(level));
    const float steps = m_value.quadratic ? QuadraticSteps(level) : static_cast<float>(level);
    return m_value.initialValue + m_value.increaseValue * steps;
}

}  // namespace PXGameplay
