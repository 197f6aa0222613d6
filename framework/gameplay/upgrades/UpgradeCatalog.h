#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "framework/core/singleton/BaseBehaviour.h"
#include "framework/gameplay/upgrades/UpgradeData.h"

namespace PXGameplay {

// One upgrade a scene offers.
struct UpgradeCatalogEntry {
    std::string m_name;
    std::shared_ptr<const UpgradeData> m_data;
    std::int32_t m_defaultLevel = 0;
    // Its value is the offline earning rate in coins per minute.
    bool m_offlineEarnings = false;

    void Reflect(engine::Fields& f) {
        f("m_name", m_name);
        f("m_data", m_data);
        f("m_defaultLevel", m_defaultLevel);
        f("m_offlineEarnings", m_offlineEarnings);
    }
};

// Registers a scene's upgrades with the upgrade manager when the scene wakes, then configures the
// manager once. Upgrades already registered by an earlier visit of the scene are kept as they are.
class UpgradeCatalog : public PXCore::Utils::BaseBehaviour {
public:
    void Awake() override;
    void Reflect(engine::Fields& f) override;

private:
    std::vector<UpgradeCatalogEntry> m_upgrades;
    bool m_useLocalisedStrings = false;
};

}  // namespace PXGameplay
