/*
 * Holds the cosmetic lists in memory and mirrors them to the save store under a sub-key.
 * ConfigureSystem must run first, since it sets the sub-key and the default that later reads and
 * writes use. Changes are made in memory, Save then writes the four values together, and events
 * tell listeners which id was unlocked, equipped or skipped.
 */
#include "framework/gameplay/cosmetics/UnlockManager.h"

#include <algorithm>

#include "framework/core/services/Pallix.h"

namespace PXGameplay {

using PXCore::Pallix;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Removes one entry per call, so an id stored twice stays in the list once.
bool EraseFirst(std::vector<std::string>& list, const std::string& id) {
    const auto found = std::find(list.begin(), list.end(), id);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

}  // namespace

void UnlockManager::ConfigureSystem(const std::string& defaultCosmetic, const std::string& subKey) {
    m_defaultCosmetic = defaultCosmetic;
    m_subKey = subKey;
    m_seenCosmetics = Pallix::GetList<std::string>(SEEN_COSMETICS_KEY, m_subKey);
    m_unlockedItems = Pallix::GetList<std::string>(UNLOCKED_ITEMS_KEY, m_subKey);
    // Only the unlocked list decides this; on a first run, stored seen ids are kept and the
    // default is added behind them.
    const bool firstRun = m_unlockedItems.empty();
    if (firstRun) {
        m_unlockedItems = {m_defaultCosmetic};
        m_currentCosmeticItem = m_defaultCosmetic;
        m_seenCosmetics.push_back(m_defaultCosmetic);
    } else {
        m_currentCosmeticItem = Pallix::GetString(CURRENT_COSMETIC_KEY, m_defaultCosmetic, m_subKey);
    }
    m_skippedItems = Pallix::GetList<std::string>(SKIPPED_ITEMS_KEY, m_subKey);
    // The skipped list is read before the first save so that a stored one is not overwritten.
    if (firstRun) Save();
}

void UnlockManager::Save() {
    Pallix::SetList<std::string>(UNLOCKED_ITEMS_KEY, m_unlockedItems, m_subKey);
    Pallix::SetString(CURRENT_COSMETIC_KEY, m_currentCosmeticItem, m_subKey);
    Pallix::SetList<std::string>(SKIPPED_ITEMS_KEY, m_skippedItems, m_subKey);
    Pallix::SetList<std::string>(SEEN_COSMETICS_KEY, m_seenCosmetics, m_subKey);
    Pallix::Save();
}

void UnlockManager::UnlockItemWithClientID(const std::string& clientID, bool equip) {
    if (clientID.empty() || HasUnlockedItem(clientID)) return;
    m_unlockedItems.push_back(clientID);
    // Equip checks the unlocked list, so the id has to be added first. With equip on, the equipped
    // event goes out before the unlocked one and the store is saved twice.
    if (equip) Equip(clientID);
    m_seenCosmetics.push_back(clientID);
    SendCosmeticUnlockedEvent(clientID);
    Save();
}

void UnlockManager::Equip(const std::string& clientID) {
    if (!HasUnlockedItem(clientID)) return;
    m_currentCosmeticItem = clientID;
    // Saved first: listeners ask GetCurrentCosmetic, which reads the store.
    Save();
    SendCosmeticEquippedEvent(clientID);
}

void UnlockManager::RemoveUnlock(const std::string& clientID) {
    // An id that is not in the list causes no write. Removing the last remaining one makes the
    // next ConfigureSystem a first run again.
    if (EraseFirst(m_unlockedItems, clientID)) Save();
}

void UnlockManager::SkipItemWithClientID(const std::string& clientID) {
    if (!clientID.empty() && !HasUnlockedItem(clientID)) {
        // Skipping a locked id again adds it again, so the skipped count is a count of skips, not
        // of distinct items.
        m_skippedItems.push_back(clientID);
        m_seenCosmetics.push_back(clientID);
        SendCosmeticSkippedEvent(clientID);
    }
    Save();
}

void UnlockManager::ClearSkippedItems() {
    m_skippedItems.clear();
    Save();
}

void UnlockManager::RemoveFromSeenCosmetics(const std::string& clientID) { EraseFirst(m_seenCosmetics, clientID); }

bool UnlockManager::HasUnlockedItem(const std::string& clientID) const {
    return !clientID.empty() && Contains(m_unlockedItems, clientID);
}

bool UnlockManager::HasSkippedItem(const std::string& clientID) const {
    return !clientID.empty() && Contains(m_skippedItems, clientID);
}

std::string UnlockManager::GetCurrentCosmetic() const {
    return Pallix::GetString(CURRENT_COSMETIC_KEY, m_defaultCosmetic, m_subKey);
}

}  // namespace PXGameplay
