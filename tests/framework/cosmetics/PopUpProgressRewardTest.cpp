/*
 * Tests the progress reward pop-up, from its empty display to the single decision it reports,
 * along with the progress display and key cell inside it. The order of calls matters: Configure
 * installs the result callback, SetUnlockID names the item on offer, and ProgressFlowComplete then
 * either closes after a delay or shows two buttons and waits. The first press settles the outcome,
 * and the tests check it in the result list, the cosmetic manager and the stored progress.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/cosmetics/CosmeticsFixture.h"
#include "framework/gameplay/cosmetics/PopUpProgressReward.h"
#include "framework/gameplay/cosmetics/PrizeBoxKeyCell.h"
#include "framework/gameplay/cosmetics/ProgressRewardEvents.h"
#include "framework/gameplay/cosmetics/ProgressRewardItem.h"

using engine::LogCapture;
using engine::LogLevel;
using PXCore::Pallix;
using PXCore::UI::PopUpBase;
using PXGameplay::CosmeticManager;
using PXGameplay::PopUpProgressReward;
using PXGameplay::PrizeBoxKeyCell;
using PXGameplay::ProgressRewardEvents;
using PXGameplay::ProgressRewardItem;
using Result = PXGameplay::PopUpProgressReward::Result;

namespace cosmetics_test {
namespace {

class PopUpProgressRewardTest : public CosmeticsTest {
protected:
    void SetUp() override {
        CosmeticsTest::SetUp();
        Boot();
        cosmetics = MakeManager();
        popup = PopUpBase::ShowPopup<PopUpProgressReward>(PopUpProgressReward::PREFAB_NAME);
        ASSERT_NE(popup, nullptr);
        popupObject.Reset(&popup->gameObject());
    }
    // Results are collected in a list, so a duplicate report fails a comparison just as a wrong
    // one does.
    void Configure() {
        popup->Config(4, [this](Result result) { results.push_back(result); });
    }
    // The path is not checked: a part missing from the prefab would mean following a null
    // transform.
    engine::GameObject& Part(const std::string& path) { return popupObject->transform().Find(path)->gameObject(); }
    void StepUntilGone() {
        for (int frame = 0; frame < 120 && popupObject; ++frame) Step();
    }

public:
    // Public because each test body is a class derived from this fixture, and C++ does not let a
    // derived class form a pointer to a protected member by naming the base.
    void OnTarget(const std::string& id) { atTarget.push_back(id); }

protected:
    CosmeticManager* cosmetics = nullptr;
    PopUpProgressReward* popup = nullptr;
    engine::Ref<engine::GameObject> popupObject;
    std::vector<Result> results;
    std::vector<std::string> atTarget;
};

TEST_F(PopUpProgressRewardTest, WithNoItemOnOfferTheDisplayStaysEmptyAndSaysSoOnce) {
    // The capture starts before Configure, since the notice is logged while the pop-up is being
    // configured.
    LogCapture log(true);
    Configure();
    EXPECT_TRUE(PopUpProgressReward::IsShowing());
    EXPECT_EQ(popup->unlockClientID(), "");
    EXPECT_EQ(Part("Panel/Progress/Percentage").GetComponent<engine::Text>()->text(), "");
    // This counts every captured info line, so the notice must be the only one.
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "no cosmetic is on offer"));
    EXPECT_EQ(Part("Panel/Icon").GetComponent<engine::Image>()->sprite(), "");
}

TEST_F(PopUpProgressRewardTest, StillLockedReportsInProgressAfterTheContinueDelayAndCloses) {
    Configure();
    popup->ProgressFlowComplete(false);
    // The continue delay ends between 1.9 and 2.1 seconds, so the result list is empty before it
    // and holds one entry after.
    StepSeconds(1.9f);
    EXPECT_TRUE(results.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(results, std::vector<Result>{Result::RewardInProgress});
    StepUntilGone();
    EXPECT_FALSE(popupObject);
    EXPECT_FALSE(PopUpProgressReward::IsShowing());
}

TEST_F(PopUpProgressRewardTest, AtTheTargetBothButtonsAreOfferedAndTheFlowWaitsForOne) {
    const auto handler = ProgressRewardEvents::StringDelegate::Bind(this, &PopUpProgressRewardTest::OnTarget);
    // The handler holds this fixture's address while the event outlives the test, so it is removed
    // as soon as the call under test is done.
    ProgressRewardEvents::ItemAtTargetPercent.Subscribe(handler);
    Configure();
    popup->SetUnlockID(GOLD);
    // Checked before the flow completes, to show that choosing an item is not enough to offer the
    // button.
    EXPECT_FALSE(Part("Panel/RewardedVideoButton").activeSelf());
    popup->ProgressFlowComplete(true);
    ProgressRewardEvents::ItemAtTargetPercent.Unsubscribe(handler);

    EXPECT_TRUE(Part("Panel/RewardedVideoButton").activeSelf());
    EXPECT_TRUE(Part("Panel/NoThanksButton").activeSelf());
    EXPECT_EQ(atTarget, std::vector<std::string>{GOLD});
    // Five seconds is well beyond the delay after which a still locked item closes the pop-up, so
    // only a button press can end the flow here.
    StepSeconds(5.0f);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(popupObject);
}

// A second press while the pop-up closes must not skip the item again: two skips of one item
// would fill the seen list and undo every skip.
TEST_F(PopUpProgressRewardTest, DecliningSkipsTheItemOnceStoresZeroAndReportsTheRejectionOnce) {
    Configure();
    popup->SetUnlockID(GOLD);
    // Starting from 100 makes the later zero meaningful, and the default of -1 used when reading
    // it back tells a stored zero from a missing key.
    Pallix::SetFloat("progress_reward_current_progress", 100.0f, GOLD);
    popup->ProgressFlowComplete(true);
    auto* noThanks = Part("Panel/NoThanksButton").GetComponent<engine::Button>();
    noThanks->onClick().Invoke();
    noThanks->onClick().Invoke();

    EXPECT_TRUE(cosmetics->HasSkippedCosmetic(GOLD));
    EXPECT_EQ(cosmetics->GetUnlockManager().NumberOfCosmeticsSkipped(), 1u);
    EXPECT_EQ(Pallix::GetFloat("progress_reward_current_progress", -1.0f, GOLD), 0.0f);
    EXPECT_EQ(results, std::vector<Result>{Result::RewardRejected});
    StepUntilGone();
    EXPECT_FALSE(popupObject);
}

TEST_F(PopUpProgressRewardTest, TakingTheRewardUnlocksAndEquipsTheOfferedItem) {
    Configure();
    popup->SetUnlockID(STRIPES);
    Pallix::SetFloat("progress_reward_current_progress", 100.0f, STRIPES);
    popup->ProgressFlowComplete(true);
    auto* take = Part("Panel/RewardedVideoButton").GetComponent<engine::Button>();
    take->onClick().Invoke();
    // Declining after taking must do nothing. If it were handled, the stored 100 would become zero
    // and a second result would be reported.
    Part("Panel/NoThanksButton").GetComponent<engine::Button>()->onClick().Invoke();

    EXPECT_TRUE(cosmetics->HasUnlockedCosmetic(STRIPES));
    EXPECT_EQ(cosmetics->GetClientIDOfCurrentCosmetic(), STRIPES);
    EXPECT_EQ(Pallix::GetFloat("progress_reward_current_progress", -1.0f, STRIPES), 100.0f)
        << "the decision was already made";
    EXPECT_EQ(results, std::vector<Result>{Result::AdRewardShown});
    StepUntilGone();
    EXPECT_FALSE(popupObject);
}

// One expected display: the input percentage, the rounded text, and the bar fill as a fraction
// from 0 to 1.
struct DisplayCase {
    float percentage;
    std::string text;
    float bar;
};

TEST_F(PopUpProgressRewardTest, TheDisplayRoundsHalvesToEvenAndFillsBothImages) {
    auto* item = Part("Panel/Progress").GetComponent<ProgressRewardItem>();
    auto* text = Part("Panel/Progress/Percentage").GetComponent<engine::Text>();
    auto* bar = Part("Panel/Progress/Bar/BarFill").GetComponent<engine::Image>();
    auto* cover = Part("Panel/Progress/Picture/PictureCover").GetComponent<engine::Image>();
    // Only the text is rounded: 62.5 goes down to 62 and 63.5 up to 64, each to the even
    // neighbour, while 99.6 reads 100% with the bar still at 0.996. A value just below zero must
    // print 0% without a minus sign and leave the bar at 0.
    const DisplayCase cases[] = {
        {62.5f, "62%", 0.625f},  {63.5f, "64%", 0.635f}, {0.4f, "0%", 0.004f},
        {99.6f, "100%", 0.996f}, {100.0f, "100%", 1.0f}, {-0.2f, "0%", 0.0f},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.percentage);
        item->UpdateDisplay(c.percentage);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_NEAR(bar->fillAmount(), c.bar, 1e-6f);
        // The cover hides what is still missing, so it is the complement of the bar: 62.5 percent
        // fills the bar to 0.625 and leaves the cover at 0.375. Below zero it stays at a full 1.
        EXPECT_NEAR(cover->fillAmount(), c.percentage < 0 ? 1.0f : 1.0f - c.bar, 1e-6f);
    }
}

TEST_F(PopUpProgressRewardTest, TheKeyCellPlaysItsStatesAndReportsTheAwardWhenItsAnimationEnds) {
    auto* key = Part("Panel/Key").GetComponent<PrizeBoxKeyCell>();
    auto* animator = Part("Panel/Key").GetComponent<PXCore::UI::UIAnimator>();
    int awarded = 0;
    std::size_t voicesAtAward = 0;
    // Voices may exist already, so the sound is measured as a difference from this count.
    const std::size_t voicesBefore = engine::Audio::Backend().voiceCount();
    // The voice count is taken inside the callback because a short sound could be over by the time
    // the test looks. The locals are captured by reference, so the animation has to finish within
    // this test.
    key->PlayRewardedAnim([&] {
        ++awarded;
        voicesAtAward = engine::Audio::Backend().voiceCount();
    });
    // Two frames bring the animator into the requested state but do not finish the animation, so
    // the award must still be pending.
    Step(2);
    EXPECT_EQ(animator->GetCurrentAnim(), PrizeBoxKeyCell::ANIM_AWARDED);
    EXPECT_EQ(awarded, 0);
    // Long enough for the award animation to end; the count of exactly one also rules out a
    // repeated callback.
    StepSeconds(0.6f);
    EXPECT_EQ(awarded, 1);
    EXPECT_EQ(voicesAtAward, voicesBefore + 1) << "the unlock sound starts just before the callback";

    key->PlayLockedAnim();
    Step(2);
    EXPECT_EQ(animator->GetCurrentAnim(), PrizeBoxKeyCell::ANIM_LOCKED);
    key->PlayUnlockedAnim();
    Step(2);
    EXPECT_EQ(animator->GetCurrentAnim(), PrizeBoxKeyCell::ANIM_UNLOCKED);

    // Using the key deactivates its object rather than destroying it, which is why ShowKey can
    // bring the same cell back.
    key->UseKey();
    EXPECT_FALSE(key->gameObject().activeSelf());
    key->ShowKey();
    EXPECT_TRUE(key->gameObject().activeSelf());
}

}  // namespace
}  // namespace cosmetics_test
