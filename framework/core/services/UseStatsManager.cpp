#include "framework/core/services/UseStatsManager.h"

#include "framework/core/save/SaveDataManager.h"

namespace PXCore {

namespace {
constexpr const char* kBootCount = "stats_boot_count";
constexpr const char* kTotalPlays = "total_number_of_plays";
}  // namespace

UseStatsManager::UseStatsManager(SaveData::SaveDataManager& store) : m_store(store) {
    m_store.SetInt(kBootCount, {}, m_store.GetInt(kBootCount, {}, 0) + 1);
}

void UseStatsManager::RecordNewPlay() {
    ++m_playsThisBoot;
    m_store.SetInt(kTotalPlays, {}, m_store.GetInt(kTotalPlays, {}, 0) + 1);
    NewPlay.Send();
}

}  // namespace PXCore
