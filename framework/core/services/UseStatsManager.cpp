/*
 * Counts launches and plays in the save store; each new manager adds one launch.
 */
#include "framework/core/services/UseStatsManager.h"

#include "framework/core/save/SaveDataManager.h"
#include "framework/core/services/StoredValueRead.h"

namespace PXCore {

namespace {
constexpr const char* kBootCount = "stats_boot_count";
constexpr const char* kTotalPlays = "total_number_of_plays";

// A value of another kind counts as 0, so the next write restarts that count at 1.
std::int32_t StoredCount(SaveData::SaveDataManager& store, const char* key) {
    return ReadStoredValue(std::int32_t{0}, [&] { return store.GetInt(key, {}, 0); });
}
}  // namespace

UseStatsManager::UseStatsManager(SaveData::SaveDataManager& store) : m_store(store) {
    m_store.SetInt(kBootCount, {}, StoredCount(m_store, kBootCount) + 1);
}

void UseStatsManager::RecordNewPlay() {
    ++m_playsThisBoot;
    m_store.SetInt(kTotalPlays, {}, StoredCount(m_store, kTotalPlays) + 1);
    // Sent last, so listeners already see both raised counts.
    NewPlay.Send();
}

}  // namespace PXCore
