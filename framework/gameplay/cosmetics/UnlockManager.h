#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/core/events/Event.h"

namespace PXGameplay {

// Keeps the unlocked, skipped and seen cosmetics and the equipped one, and writes all four values
// to the save store, and the store to disk, after every change but RemoveFromSeenCosmetics.
class UnlockManager {
public:
    using StringDelegate = PXCore::Handler<const std::string&>;

    static constexpr const char* UNLOCKED_ITEMS_KEY = "unlocked_items";
    static constexpr const char* SKIPPED_ITEMS_KEY = "skipped_items";
    static constexpr const char* SEEN_COSMETICS_KEY = "seen_cosmetics";
    static constexpr const char* CURRENT_COSMETIC_KEY = "current_cosmetic";

    static inline PXCore::Event<StringDelegate> CosmeticEquipped{"UnlockManager::CosmeticEquipped"};
    static inline PXCore::Event<StringDelegate> CosmeticUnlocked{"UnlockManager::CosmeticUnlocked"};
    static inline PXCore::Event<StringDelegate> CosmeticSkipped{"UnlockManager::CosmeticSkipped"};

    static void SendCosmeticEquippedEvent(const std::string& clientID) { CosmeticEquipped.Send(clientID); }
    static void SendCosmeticUnlockedEvent(const std::string& clientID) { CosmeticUnlocked.Send(clientID); }
    static void SendCosmeticSkippedEvent(const std::string& clientID) { CosmeticSkipped.Send(clientID); }

    // Reads the stored lists under `subKey`. On a first run (nothing unlocked yet) the default
    // becomes the one unlocked, equipped and seen item, and that is saved at once.
    void ConfigureSystem(const std::string& defaultCosmetic, const std::string& subKey);
    void Save();

    // Ignores an empty or already unlocked id: no notification, no save.
    void UnlockItemWithClientID(const std::string& clientID, bool equip = true);
    // Only an unlocked id can be equipped.
    void Equip(const std::string& clientID);
    void RemoveUnlock(const std::string& clientID);
    // Records a locked id as skipped and seen; saves even when nothing changed.
    void SkipItemWithClientID(const std::string& clientID);
    void ClearSkippedItems();
    // Forgets the first sighting of the id; not saved until the next change.
    void RemoveFromSeenCosmetics(const std::string& clientID);

    bool HasUnlockedItem(const std::string& clientID) const;
    bool HasSkippedItem(const std::string& clientID) const;
    // The stored equipped id, the default when none is stored.
    std::string GetCurrentCosmetic() const;
    const std::vector<std::string>& GetUnlockedItems() const { return m_unlockedItems; }
    const std::vector<std::string>& GetSkippedItems() const { return m_skippedItems; }
    const std::vector<std::string>& GetSeenCosmetics() const { return m_seenCosmetics; }
    std::size_t NumberOfCosmeticsUnlocked() const { return m_unlockedItems.size(); }
    std::size_t NumberOfCosmeticsSkipped() const { return m_skippedItems.size(); }
    std::size_t GetSeenCosmeticCount() const { return m_seenCosmetics.size(); }

private:
    std::string m_defaultCosmetic;
    std::string m_subKey;
    std::vector<std::string> m_unlockedItems;
    std::vector<std::string> m_skippedItems;
    std::vector<std::string> m_seenCosmetics;
    std::string m_currentCosmeticItem;
};

}  // namespace PXGameplay
