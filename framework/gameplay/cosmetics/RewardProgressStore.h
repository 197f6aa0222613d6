#pragma once

#include <string>

namespace PXGameplay {

// The completion percentage of each reward item, kept in the save store under the item's id.
class RewardProgressStore {
public:
    RewardProgressStore() = delete;

    static constexpr const char* PROGRESS_KEY = "progress_reward_current_progress";
    static constexpr float TARGET_PERCENT = 100.0f;

    // 0 when nothing is stored for the item.
    static float GetProgress(const std::string& clientID);
    static void SetProgress(const std::string& clientID, float progress);
    static bool HasReachedTarget(const std::string& clientID) { return GetProgress(clientID) >= TARGET_PERCENT; }
};

}  // namespace PXGameplay
