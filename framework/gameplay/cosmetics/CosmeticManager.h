#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/singleton/SingletonComponent.h"
#include "framework/gameplay/cosmetics/CosmeticData.h"
#include "framework/gameplay/cosmetics/UnlockManager.h"

namespace engine {
class Fields;
class GameObject;
}  // namespace engine

namespace PXGameplay {

// The configured order of cosmetics: answers questions about it, unlocks and skips items of it
// through its unlock manager and cycles the equipped item through the unlocked ones.
//
// The unlock manager is made together with this component, so every operation can rely on it;
// it reads the stored lists on the component's first frame.
class CosmeticManager : public PXCore::SingletonComponent<CosmeticManager> {
public:
    using Item = std::shared_ptr<const CosmeticData>;

    void Start() override;
    void Reflect(engine::Fields& f) override;

    // Unlocking and skipping. An id outside the order is refused with an error line.
    void UnlockItemWithClientID(const std::string& clientID, bool equip = false);
    void SkipItemWithClientID(const std::string& clientID);
    bool IsClientIDValid(const std::string& clientID) const;
    bool HasUnlockedCosmetic(const std::string& clientID) const;
    bool HasSkippedCosmetic(const std::string& clientID) const;
    // Once every item of the order has been seen, skipped items become unseen again.
    void CheckSeenCosmetics();

    // Equipping and cycling through the unlocked items of the order, wrapping at both ends.
    void EquipCosmetic(const std::string& clientID);
    void CycleForwardsThroughCosmetics();
    void CycleBackwardThroughCosmetics();
    // Empty when no item of the order is unlocked.
    std::string GetNextCosmeticID() const;
    std::string GetPreviousCosmeticID() const;
    std::string GetNextSkippableCosmeticID() const;
    Item GetNextCosmetic() const;
    Item GetNextSkippableCosmetic() const;

    // Lookups. An id that is not in the order resolves to the default item.
    Item GetEquippedCosmetic() const;
    // The equipped item's template; null when it has none.
    engine::GameObject* GetEquipped() const;
    std::string GetClientIDOfCurrentCosmetic() const;
    Item GetCosmeticFromClientID(const std::string& clientID) const;
    // Throw std::out_of_range for a position outside the list.
    std::string ClientIDFromUnlockedIndex(int index, bool onlyIncludeUnlocked = false) const;
    std::string ClientIDFromUnlockedSkipIndex(int index, bool onlyIncludeUnlocked = false) const;
    // The equipped item's position in the list, or -1.
    int GetIndexBasedOnCurrentEquipped(bool onlyIncludeUnlocked = false) const;
    int GetIndexBasedOnSkippableEquipped(bool onlyIncludeUnlocked = false) const;
    // The order, or only its unlocked items (unlocked or skipped items), in order.
    std::vector<Item> GetAllCosmeticsInGame(bool onlyIncludeUnlocked = false) const;
    std::vector<Item> GetAllSkippableCosmeticsInGame(bool onlyIncludeUnlocked = false) const;
    // The order as configured, without unset entries.
    std::vector<Item> GetAllCosmetics() const;

    std::size_t NumberOfUnlocks() const;
    // The size of the order less the default item, but at least 1.
    std::size_t NumberOfCosmetics() const;

    // No item is offered as the next unlock, and the order counts as all unlocked.
    Item GetNextUnlock(bool ignoreAnyItemWithProgress = false) const;
    bool HasUnlockedAllItemsInCosmeticOrder() const { return true; }

    UnlockManager& GetUnlockManager() { return *m_cosmeticManager; }
    const UnlockManager& GetUnlockManager() const { return *m_cosmeticManager; }
    const Item& GetDefaultCosmetic() const { return m_defaultCosmetic; }

private:
    std::vector<Item> Filtered(bool (CosmeticManager::*keep)(const std::string&) const, bool filter) const;
    bool IsUnlockedOrSkipped(const std::string& clientID) const;
    static int IndexOf(const std::vector<Item>& list, const std::string& clientID);
    static std::string IdAt(const std::vector<Item>& list, int index);

    std::string m_subKey;
    std::vector<Item> m_cosmetics;
    Item m_defaultCosmetic;
    std::unique_ptr<UnlockManager> m_cosmeticManager = std::make_unique<UnlockManager>();
};

}  // namespace PXGameplay
