/*
 * Carries one offered cosmetic from its progress display to an outcome. Config hands the pop-up to
 * its ProgressRewardItem, which picks the cosmetic and writes the id back through SetUnlockID;
 * ProgressFlowComplete then starts one of two routines. The award, the refusal and the
 * still-locked delay meet in CloseAndTryCallback. An empty m_unlockClientID means no item, so the
 * cosmetic manager and the progress store are left alone while the outcome is still reported.
 */
#include "framework/gameplay/cosmetics/PopUpProgressReward.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/cosmetics/CosmeticManager.h"
#include "framework/gameplay/cosmetics/ProgressRewardEvents.h"
#include "framework/gameplay/cosmetics/ProgressRewardItem.h"
#include "framework/gameplay/cosmetics/RewardProgressStore.h"

ENGINE_REGISTER_COMPONENT(PXGameplay::PopUpProgressReward, "PopUpProgressReward");
ENGINE_REGISTER_METHOD(PXGameplay::PopUpProgressReward, OnRewardVideoClicked);
ENGINE_REGISTER_METHOD(PXGameplay::PopUpProgressReward, OnRewardVideoComplete);
ENGINE_REGISTER_METHOD(PXGameplay::PopUpProgressReward, OnNoThanksPressed);

namespace PXGameplay {

void PopUpProgressReward::Reflect(engine::Fields& f) {
    PopUpBase::Reflect(f);
    f("m_progressRewardItem", m_progressRewardItem);
    f("m_rewardedVideoButton", m_rewardedVideoButton);
    f("m_noThanksButton", m_noThanksButton);
    f("m_iconImage", m_iconImage);
}

void PopUpProgressReward::Config(int levelForOverride, ResultCallback callback) {
    m_levelCompleteCallback = std::move(callback);
    ProgressRewardItem* item = m_progressRewardItem.Get();
    // Config fills the item's cosmeticData() and this pop-up's m_unlockClientID, so it has to run
    // before the icon below is chosen.
    if (item) item->Config(levelForOverride, this);
    s_isShowing = true;
    // The icon is the picture of the item on offer.
    engine::Image* icon = m_iconImage.Get();
    if (icon && item && item->cosmeticData()) icon->SetSprite(item->cosmeticData()->displayImage);
}

void PopUpProgressReward::ProgressFlowComplete(bool hasUnlocked) {
    StartRoutine(hasUnlocked ? OfferReward() : ContinueStillLocked());
}

engine::Routine PopUpProgressReward::OfferReward() {
    Show(m_rewardedVideoButton);
    PXCore::Pallix::IncreaseRewardAdOfferedCount();
    ProgressRewardEvents::SendItemAtTargetPercent(m_unlockClientID);
    Show(m_noThanksButton);
    // The only suspension comes after both buttons are shown, so they appear together; having a
    // co_await also makes this function a coroutine.
    co_await engine::NextFrame{};
}

engine::Routine PopUpProgressReward::ContinueStillLocked() {
    co_await engine::WaitForSeconds{CONTINUE_DELAY};
    CloseAndTryCallback(Result::RewardInProgress);
}

void PopUpProgressReward::OnRewardVideoComplete() { AwardCosmetic(true); }

void PopUpProgressReward::AwardCosmetic(bool) {
    if (m_outcomeReported) return;
    if (!m_unlockClientID.empty()) CosmeticManager::Instance()->UnlockItemWithClientID(m_unlockClientID, true);
    CloseAndTryCallback(Result::AdRewardShown);
}

void PopUpProgressReward::OnNoThanksPressed() {
    if (m_outcomeReported) return;
    // With no item on offer there is nothing to skip or to start again.
    if (!m_unlockClientID.empty()) {
        CosmeticManager::Instance()->SkipItemWithClientID(m_unlockClientID);
        RewardProgressStore::SetProgress(m_unlockClientID, 0.0f);
    }
    CloseAndTryCallback(Result::RewardRejected);
}

void PopUpProgressReward::CloseAndTryCallback(Result result) {
    // A second press during the closing animation must neither act nor report a second outcome.
    m_outcomeReported = true;
    // The member is emptied before the call, so a receiver that comes back into this method does
    // not get a second outcome. A moved-from std::function has an unspecified state, hence the
    // explicit nullptr.
    ResultCallback callback = std::move(m_levelCompleteCallback);
    m_levelCompleteCallback = nullptr;
    if (callback) callback(result);
    Close();
}

void PopUpProgressReward::OnDestroy() {
    // Cleared on destruction and not in CloseAndTryCallback, so IsShowing() is still true while
    // the callback runs.
    s_isShowing = false;
    PopUpBase::OnDestroy();
}

void PopUpProgressReward::Show(const engine::Ref<engine::Button>& button) {
    if (engine::Button* shown = button.Get()) shown->gameObject().SetActive(true);
}

}  // namespace PXGameplay
