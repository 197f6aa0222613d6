/*
 * Feeds the scene's configured entries to the upgrade manager, each through plain or
 * offline-earnings registration. Registration has to precede Configure, which may at once need the
 * offline upgrade's value.
 */
#include "framework/gameplay/upgrades/UpgradeCatalog.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/gameplay/upgrades/UpgradeManager.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(UpgradeCatalog, "UpgradeCatalog");

void UpgradeCatalog::Reflect(engine::Fields& f) {
    BaseBehaviour::Reflect(f);
    f("m_upgrades", m_upgrades);
    f("m_useLocalisedStrings", m_useLocalisedStrings);
}

void UpgradeCatalog::Awake() {
    UpgradeManager& manager = *UpgradeManager::Instance();
    for (const UpgradeCatalogEntry& entry : m_upgrades) {
        // Register throws on a duplicate name, so this also covers a name listed twice here: the
        // first entry wins.
        if (manager.IsRegistered(entry.m_name)) continue;
        if (entry.m_offlineEarnings) {
            manager.RegisterOfflineEarnings(entry.m_name, entry.m_data, entry.m_defaultLevel);
        } else {
            manager.Register(entry.m_name, entry.m_data, entry.m_defaultLevel);
        }
    }
    if (!manager.initialised()) manager.Configure(m_useLocalisedStrings);
}

}  // namespace PXGameplay
