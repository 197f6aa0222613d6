#pragma once

#include "framework/core/events/Event.h"

namespace PXCore {

namespace SaveData {
class SaveDataManager;
}

// Counts boots and plays in the use-statistics keys.
class UseStatsManager {
public:
    // Raised after every recorded play.
    static inline Event<Handler<>> NewPlay{"UseStatsManager::NewPlay"};

    // Counts this boot ("stats_boot_count").
    explicit UseStatsManager(SaveData::SaveDataManager& store);

    // One play for this boot, and one more in "total_number_of_plays".
    void RecordNewPlay();
    int playsThisBoot() const { return m_playsThisBoot; }

private:
    SaveData::SaveDataManager& m_store;
    int m_playsThisBoot = 0;
};

}  // namespace PXCore
