#pragma once

#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/core/ui/PopUpBase.h"

namespace engine {
class Button;
class Fields;
class Image;
}  // namespace engine

namespace PXGameplay {

class ProgressRewardItem;

// Shows one reward item's progress and, once it is at its target, the choice between taking it
// after a rewarded video and declining it. Every path but the take-or-decline wait ends in one
// callback with the outcome, then the pop-up closes.
class PopUpProgressReward : public PXCore::UI::PopUpBase {
public:
    enum class Result { AdRewardShown = 0, RewardRejected = 1, RewardInProgress = 2, PopupNotShown = 3 };
    using ResultCallback = std::function<void(Result)>;

    static constexpr const char* PREFAB_NAME = "Prefabs/Popups/PopUpProgressReward";
    static constexpr float CONTINUE_DELAY = 2.0f;

    void Config(int levelForOverride, ResultCallback callback = {});
    void SetUnlockID(const std::string& unlockClientID) { m_unlockClientID = unlockClientID; }
    const std::string& unlockClientID() const { return m_unlockClientID; }

    // Unlocked: offers the two buttons. Still locked: reports RewardInProgress after CONTINUE_DELAY.
    virtual void ProgressFlowComplete(bool hasUnlocked);
    virtual void OnRewardVideoClicked() {}
    void OnRewardVideoComplete();
    // Skips the offered item and starts its progress again from 0.
    virtual void OnNoThanksPressed();
    void AwardCosmetic(bool rewardAd);
    // The callback, at most once, then the close. Taking or declining after that does nothing.
    void CloseAndTryCallback(Result result);

    static bool IsShowing() { return s_isShowing; }

    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine OfferReward();
    engine::Routine ContinueStillLocked();
    static void Show(const engine::Ref<engine::Button>& button);

    static inline bool s_isShowing = false;

    std::string m_unlockClientID;
    ResultCallback m_levelCompleteCallback;
    // Once the outcome is out, the buttons do nothing more while the pop-up closes.
    bool m_outcomeReported = false;

    engine::Ref<ProgressRewardItem> m_progressRewardItem;
    engine::Ref<engine::Button> m_rewardedVideoButton;
    engine::Ref<engine::Button> m_noThanksButton;
    engine::Ref<engine::Image> m_iconImage;
};

}  // namespace PXGameplay
