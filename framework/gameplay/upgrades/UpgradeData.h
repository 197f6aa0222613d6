#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Fields.h"
#include "framework/gameplay/upgrades/UpgradeCost.h"
#include "framework/gameplay/upgrades/UpgradeLevelCap.h"
#include "framework/gameplay/upgrades/UpgradeValue.h"

namespace PXGameplay {

// One upgrade's configuration, a config asset of type "UpgradeData": its texts, how its cost and
// effect grow per level, and its cap. A level below 0 fails with std::out_of_range.
class UpgradeData {
public:
    // The price of `level`, truncated toward zero; a price beyond the 64-bit range saturates.
    std::int64_t GetCost(std::int32_t level) const;
    // The effect at `level`; with `capped` an internal cap holds the level at `maxLevel`.
    float GetValue(std::int32_t level, bool capped) const;

    const std::string& name() const { return m_name; }
    const std::string& costFormat() const { return m_costFormat; }
    const std::string& benefitFormat() const { return m_benefitFormat; }
    const UpgradeCost& cost() const { return m_cost; }
    const UpgradeValue& value() const { return m_value; }
    const UpgradeLevelCap& levelCap() const { return m_levelCap; }
    bool freeUpgradeAfterUpgrading() const { return m_freeUpgradeAfterUpgrading; }
    std::int32_t order() const { return m_order; }

    void SetName(std::string name) { m_name = std::move(name); }
    void SetCostFormat(std::string format) { m_costFormat = std::move(format); }
    void SetBenefitFormat(std::string format) { m_benefitFormat = std::move(format); }
    void SetCost(UpgradeCost cost) { m_cost = std::move(cost); }
    void SetValue(UpgradeValue value) { m_value = std::move(value); }
    void SetLevelCap(UpgradeLevelCap levelCap) { m_levelCap = levelCap; }
    void SetFreeUpgradeAfterUpgrading(bool free) { m_freeUpgradeAfterUpgrading = free; }
    void SetOrder(std::int32_t order) { m_order = order; }

    void Reflect(engine::Fields& f);

private:
    std::string m_name = "override me";
    std::string m_costFormat = "${0}";
    std::string m_benefitFormat = "{0}s";
    UpgradeCost m_cost;
    UpgradeValue m_value;
    UpgradeLevelCap m_levelCap;
    bool m_freeUpgradeAfterUpgrading = false;
    // Display order among the buttons; -1 leaves the button where it is.
    std::int32_t m_order = -1;
};

}  // namespace PXGameplay
