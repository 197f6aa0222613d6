/*
 * Passes reward progress on to RewardProgressStore under the item's client ID, keeping no copy
 * here, and answers the unlock flow through a callback.
 */
#include "game/reward/ProgressRewardManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/gameplay/cosmetics/CosmeticManager.h"

ENGINE_REGISTER_COMPONENT(ProgressRewardManager, "ProgressRewardManager");

using PXGameplay::RewardProgressStore;

float ProgressRewardManager::GetRewardProgressFromClientID(const std::string& clientID) const {
    return RewardProgressStore::GetProgress(clientID);
}

void ProgressRewardManager::SetNewProgressForClientID(const std::string& clientID, float progress) {
    RewardProgressStore::SetProgress(clientID, progress);
}

float ProgressRewardManager::GetRewardIncreaseForLevel(int) const { return 0.0f; }

bool ProgressRewardManager::HasProgressedEnoughToUnlock(const std::string& clientID) const {
    return RewardProgressStore::HasReachedTarget(clientID);
}

void ProgressRewardManager::UserSkippedReward(const std::string& clientID) {
    SetNewProgressForClientID(clientID, 0.0f);
}

void ProgressRewardManager::TryDoUnlockFlow(int, const ResultCallback& callback) {
    const bool allUnlocked = PXGameplay::CosmeticManager::Instance()->HasUnlockedAllItemsInCosmeticOrder();
    // While items remain locked and the pop-up is showing, this returns without calling back. Once
    // everything is unlocked, the callback runs whether or not the pop-up is showing.
    if (!allUnlocked && PXGameplay::PopUpProgressReward::IsShowing()) return;
    // The callback defaults to an empty one, which must not be called.
    if (callback) callback(Result::PopupNotShown);
}
