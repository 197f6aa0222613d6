#pragma once

#include <string>

#include "framework/core/singleton/SingletonComponent.h"
#include "framework/gameplay/cosmetics/PopUpProgressReward.h"
#include "framework/gameplay/cosmetics/ProgressRewardEvents.h"
#include "framework/gameplay/cosmetics/RewardProgressStore.h"

// Owns the stored completion percentage of each reward item and the entry point of the reward
// flow. The feature is switched off in this game: levels add no progress and the flow never opens
// the reward pop-up.
class ProgressRewardManager : public PXCore::SingletonComponent<ProgressRewardManager> {
public:
    using Result = PXGameplay::PopUpProgressReward::Result;
    using ResultCallback = PXGameplay::PopUpProgressReward::ResultCallback;
    using BaiscDelegate = PXGameplay::ProgressRewardEvents::BaiscDelegate;
    using StringBoolDelegate = PXGameplay::ProgressRewardEvents::StringBoolDelegate;
    using StringDelegate = PXGameplay::ProgressRewardEvents::StringDelegate;

    static constexpr float TARGET_PERCENT = PXGameplay::RewardProgressStore::TARGET_PERCENT;

    // The framework's reward pop-up raises these, so they live beside it.
    static inline PXCore::Event<BaiscDelegate>& ItemFillStartedEvent =
        PXGameplay::ProgressRewardEvents::ItemFillStartedEvent;
    static inline PXCore::Event<StringBoolDelegate>& ItemFillEndedEvent =
        PXGameplay::ProgressRewardEvents::ItemFillEndedEvent;
    static inline PXCore::Event<StringDelegate>& ItemAtTargetPercent =
        PXGameplay::ProgressRewardEvents::ItemAtTargetPercent;

    static void SendItemFillStartedEvent() { PXGameplay::ProgressRewardEvents::SendItemFillStartedEvent(); }
    static void SendItemFillEndedEvent(const std::string& clientID, bool unlocked) {
        PXGameplay::ProgressRewardEvents::SendItemFillEndedEvent(clientID, unlocked);
    }
    static void SendItemAtTargetPercent(const std::string& clientID) {
        PXGameplay::ProgressRewardEvents::SendItemAtTargetPercent(clientID);
    }

    bool IsEnabled() const { return false; }
    float GetRewardProgressFromClientID(const std::string& clientID) const;
    void SetNewProgressForClientID(const std::string& clientID, float progress);
    float GetRewardIncreaseForLevel(int levelCompletionIndex) const;
    float GetDefaultReward() const { return 0.0f; }
    bool HasProgressedEnoughToUnlock(const std::string& clientID) const;
    // Declining an item starts its progress again from 0.
    void UserSkippedReward(const std::string& clientID);
    // Never opens the pop-up: the callback, if any, hears PopupNotShown at once.
    void TryDoUnlockFlow(int levelForOverride, const ResultCallback& callback = {});
};
