/*
 * Answers questions about the configured order of cosmetics by combining it with the state kept in
 * the unlock manager. Queries start from a null-free copy of the order, optionally filter it by
 * unlock or skip state, and then turn ids into positions or positions into ids. Unlocks and skips
 * are checked against the order, forwarded to the unlock manager and followed by a check whether
 * the skipped items should come round again. Start must have configured the unlock manager before
 * the stored state is available.
 */
#include "framework/gameplay/cosmetics/CosmeticManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Log.h"

ENGINE_REGISTER_COMPONENT(PXGameplay::CosmeticManager, "CosmeticManager");
ENGINE_REGISTER_METHOD(PXGameplay::CosmeticManager, CycleForwardsThroughCosmetics);
ENGINE_REGISTER_METHOD(PXGameplay::CosmeticManager, CycleBackwardThroughCosmetics);
ENGINE_REGISTER_METHOD(PXGameplay::CosmeticManager, EquipCosmetic);
ENGINE_REGISTER_METHOD(PXGameplay::CosmeticManager, SkipItemWithClientID);

namespace PXGameplay {

namespace {

// The item after `index` in `list`, back to the first once past position `count` - 1.
std::string NextWrapped(const std::vector<CosmeticManager::Item>& list, int index, int count) {
    // An index of -1, meaning the current item is not in the list, gives next 0 and so the first
    // item. With three items and a count of 3, index 1 gives position 2, while index 2 gives 3,
    // which is past 2 and wraps to 0. The second test keeps the access inside the list when the
    // count is larger than the list.
    if (list.empty()) return {};
    int next = index + 1;
    if (next > count - 1 || next >= static_cast<int>(list.size())) next = 0;
    return list[static_cast<std::size_t>(next)]->clientID;
}

}  // namespace

void CosmeticManager::Reflect(engine::Fields& f) {
    SingletonComponent::Reflect(f);
    f("m_subKey", m_subKey);
    f("m_cosmetics", m_cosmetics);
    f("m_defaultCosmetic", m_defaultCosmetic);
}

void CosmeticManager::Start() {
    if (!m_defaultCosmetic) {
        // Without the item every player owns a first run would unlock nothing; the lists stay empty.
        engine::Log::Error("CosmeticManager on '" + gameObject().name() + "': m_defaultCosmetic is not set");
        return;
    }
    // The default item's id is passed along with the key, so this call needs the null check above.
    m_cosmeticManager->ConfigureSystem(m_defaultCosmetic->clientID, m_subKey);
}

void CosmeticManager::UnlockItemWithClientID(const std::string& clientID, bool equip) {
    if (!IsClientIDValid(clientID)) {
        engine::Log::Error(clientID + "  is not a valid unlock id");
        return;
    }
    // The seen check has to follow the unlock, because this item may be the last one of the order
    // that had not been seen.
    m_cosmeticManager->UnlockItemWithClientID(clientID, equip);
    CheckSeenCosmetics();
}

void CosmeticManager::SkipItemWithClientID(const std::string& clientID) {
    if (!IsClientIDValid(clientID)) {
        engine::Log::Error(clientID + "  is not a valid client id to skip");
        return;
    }
    m_cosmeticManager->SkipItemWithClientID(clientID);
    CheckSeenCosmetics();
}

bool CosmeticManager::IsClientIDValid(const std::string& clientID) const {
    return !clientID.empty() && IndexOf(GetAllCosmetics(), clientID) >= 0;
}

bool CosmeticManager::HasUnlockedCosmetic(const std::string& clientID) const {
    return m_cosmeticManager->HasUnlockedItem(clientID);
}

bool CosmeticManager::HasSkippedCosmetic(const std::string& clientID) const {
    return m_cosmeticManager->HasSkippedItem(clientID);
}

void CosmeticManager::CheckSeenCosmetics() {
    const std::vector<Item> order = GetAllCosmetics();
    const std::size_t seen = m_cosmeticManager->GetSeenCosmeticCount();
    // Nothing happens until the seen count equals the size of the null-free order; the zero test
    // keeps an empty order from counting as completed.
    if (seen == 0 || seen != order.size()) return;
    for (const Item& item : order) {
        // Only skipped items lose their seen mark; the others keep theirs. The skipped list must
        // be cleared after this loop, since the loop asks it which items to release. With five
        // items seen, two of them skipped, those two become unseen and are no longer skipped.
        if (m_cosmeticManager->HasSkippedItem(item->clientID))
            m_cosmeticManager->RemoveFromSeenCosmetics(item->clientID);
    }
    m_cosmeticManager->ClearSkippedItems();
}

void CosmeticManager::EquipCosmetic(const std::string& clientID) { m_cosmeticManager->Equip(clientID); }

void CosmeticManager::CycleForwardsThroughCosmetics() { EquipCosmetic(GetNextCosmeticID()); }

void CosmeticManager::CycleBackwardThroughCosmetics() { EquipCosmetic(GetPreviousCosmeticID()); }

// The count is that of the unlocked items found in the order: an unlocked id the order no longer
// holds must not send the index past the end of the list.
std::string CosmeticManager::GetNextCosmeticID() const {
    const std::vector<Item> unlocked = GetAllCosmeticsInGame(true);
    return NextWrapped(unlocked, IndexOf(unlocked, GetClientIDOfCurrentCosmetic()), static_cast<int>(unlocked.size()));
}

std::string CosmeticManager::GetPreviousCosmeticID() const {
    const std::vector<Item> unlocked = GetAllCosmeticsInGame(true);
    // Without this return an empty list would give position -1 below, and IdAt would throw.
    if (unlocked.empty()) return {};
    // The first item yields -1 and an equipped item missing from the list yields -2; both wrap to
    // the last position. In a list of four, position 0 therefore leads to 3, and position 3 to 2.
    const int previous = IndexOf(unlocked, GetClientIDOfCurrentCosmetic()) - 1;
    return IdAt(unlocked, previous < 0 ? static_cast<int>(unlocked.size()) - 1 : previous);
}

std::string CosmeticManager::GetNextSkippableCosmeticID() const {
    const std::vector<Item> skippable = GetAllSkippableCosmeticsInGame(true);
    return NextWrapped(skippable, IndexOf(skippable, GetClientIDOfCurrentCosmetic()),
                       static_cast<int>(m_cosmeticManager->NumberOfCosmeticsUnlocked()));
}

CosmeticManager::Item CosmeticManager::GetNextCosmetic() const { return GetCosmeticFromClientID(GetNextCosmeticID()); }

// Like GetNextCosmetic: the skipped items take no part in it.
CosmeticManager::Item CosmeticManager::GetNextSkippableCosmetic() const { return GetNextCosmetic(); }

CosmeticManager::Item CosmeticManager::GetEquippedCosmetic() const {
    return GetCosmeticFromClientID(GetClientIDOfCurrentCosmetic());
}

engine::GameObject* CosmeticManager::GetEquipped() const {
    // Null can mean either that no item was resolved, not even the default, or that the item has
    // no template.
    const Item equipped = GetEquippedCosmetic();
    return equipped ? equipped->gameObject.Get() : nullptr;
}

std::string CosmeticManager::GetClientIDOfCurrentCosmetic() const { return m_cosmeticManager->GetCurrentCosmetic(); }

CosmeticManager::Item CosmeticManager::GetCosmeticFromClientID(const std::string& clientID) const {
    for (const Item& item : GetAllCosmetics()) {
        if (item->clientID == clientID) return item;
    }
    // Reached for an unknown or empty id; the result is still null when no default item is
    // configured, so callers have to test it.
    return m_defaultCosmetic;
}

std::string CosmeticManager::ClientIDFromUnlockedIndex(int index, bool onlyIncludeUnlocked) const {
    // The position counts within the list chosen by the flag, so it must be paired with an index
    // obtained with the same flag. In an order A, B, C with only A and C unlocked, C is at 2 in
    // the full list but at 1 in the filtered one.
    return IdAt(GetAllCosmeticsInGame(onlyIncludeUnlocked), index);
}

std::string CosmeticManager::ClientIDFromUnlockedSkipIndex(int index, bool onlyIncludeUnlocked) const {
    return IdAt(GetAllSkippableCosmeticsInGame(onlyIncludeUnlocked), index);
}

int CosmeticManager::GetIndexBasedOnCurrentEquipped(bool onlyIncludeUnlocked) const {
    return IndexOf(GetAllCosmeticsInGame(onlyIncludeUnlocked), GetClientIDOfCurrentCosmetic());
}

int CosmeticManager::GetIndexBasedOnSkippableEquipped(bool onlyIncludeUnlocked) const {
    return IndexOf(GetAllSkippableCosmeticsInGame(onlyIncludeUnlocked), GetClientIDOfCurrentCosmetic());
}

std::vector<CosmeticManager::Item> CosmeticManager::GetAllCosmeticsInGame(bool onlyIncludeUnlocked) const {
    return Filtered(&CosmeticManager::HasUnlockedCosmetic, onlyIncludeUnlocked);
}

std::vector<CosmeticManager::Item> CosmeticManager::GetAllSkippableCosmeticsInGame(bool onlyIncludeUnlocked) const {
    return Filtered(&CosmeticManager::IsUnlockedOrSkipped, onlyIncludeUnlocked);
}

std::vector<CosmeticManager::Item> CosmeticManager::GetAllCosmetics() const {
    std::vector<Item> order;
    // Each call builds a new list that shares the items, so callers may filter it freely.
    // Positions refer to this list, not to the configured one: A, unset, B puts B at position 1.
    // The helpers dereference entries without a test and rely on the unset ones being dropped
    // here.
    std::copy_if(m_cosmetics.begin(), m_cosmetics.end(), std::back_inserter(order),
                 [](const Item& item) { return item != nullptr; });
    return order;
}

std::size_t CosmeticManager::NumberOfUnlocks() const { return m_cosmeticManager->NumberOfCosmeticsUnlocked(); }

std::size_t CosmeticManager::NumberOfCosmetics() const {
    const std::size_t size = GetAllCosmetics().size();
    // Five items give 4; one item or none gives 1, so the result can serve as a divisor and the
    // unsigned subtraction cannot wrap below zero.
    return size > 1 ? size - 1 : 1;
}

CosmeticManager::Item CosmeticManager::GetNextUnlock(bool) const { return nullptr; }

std::vector<CosmeticManager::Item> CosmeticManager::Filtered(bool (CosmeticManager::*keep)(const std::string&) const,
                                                             bool filter) const {
    std::vector<Item> order = GetAllCosmetics();
    if (!filter) return order;
    // Erasing in place keeps the configured order among the remaining items, which cycling depends
    // on.
    std::erase_if(order, [&](const Item& item) { return !(this->*keep)(item->clientID); });
    return order;
}

bool CosmeticManager::IsUnlockedOrSkipped(const std::string& clientID) const {
    return HasUnlockedCosmetic(clientID) || HasSkippedCosmetic(clientID);
}

int CosmeticManager::IndexOf(const std::vector<Item>& list, const std::string& clientID) {
    // The first match wins if an id is configured twice, so cycling never sees the later duplicate
    // as the current position.
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Item& item) { return item->clientID == clientID; });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

std::string CosmeticManager::IdAt(const std::vector<Item>& list, int index) {
    // The negative test must come before the conversion to an unsigned index, and it also catches
    // the -1 that IndexOf returns for a missing id.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        throw std::out_of_range("CosmeticManager: no cosmetic at position " + std::to_string(index) + " of " +
                                std::to_string(list.size()));
    }
    return list[static_cast<std::size_t>(index)]->clientID;
}

}  // namespace PXGameplay
