/*
 * Checks the reward progress manager in a booted sample scene: progress is kept per item, an item
 * becomes unlockable at 100, and the unlock flow reports back at once without opening a popup. The
 * fixture prepares services and preferences, loads the scene and fetches the manager from it. The
 * last test shows that the manager and the reward popup raise one and the same static
 * notification.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/services/Vavivaza.h"
#include "framework/core/ui/PopUpBase.h"
#include "framework/gameplay/cosmetics/PopUpProgressReward.h"
#include "game/reward/ProgressRewardManager.h"
#include "support/HeadlessFixture.h"

using PXCore::Pallix;
using PXGameplay::PopUpProgressReward;
using Result = ProgressRewardManager::Result;

namespace {

// The cosmetics sample scene boots the services and holds a cosmetic manager.
class ProgressRewardManagerTest : public testing_support::HeadlessTest {
protected:
    // The order matters: services are reset and preferences opened before the scene boots on top
    // of them, and the manager is fetched only after the scene has had a frame to run.
    void SetUp() override {
        HeadlessTest::SetUp();
        PXCore::Vavivaza::Instance().Reset();
        engine::PlayerPrefs::Open(dataDir());
        LoadScene("Samples/Cosmetics");
        Step();
        rewards = ProgressRewardManager::Instance();
    }
    void TearDown() override {
        // Popups are removed while the world still exists. Destruction is immediate because no
        // further frame follows here to carry out a deferred one.
        for (auto* open : engine::FindObjectsOfType<PXCore::UI::PopUpBase>(true))
            engine::DestroyImmediate(&open->gameObject());
        HeadlessTest::TearDown();
        engine::PlayerPrefs::Close();
        PXCore::Vavivaza::Instance().Reset();
    }

    ProgressRewardManager* rewards = nullptr;
};

TEST_F(ProgressRewardManagerTest, TheFlowReportsPopupNotShownAtOnceAndOpensNothing) {
    std::vector<Result> heard;
    rewards->TryDoUnlockFlow(3, [&](Result result) { heard.push_back(result); });
    // No Step comes before this check, so the callback must have run inside the call.
    EXPECT_EQ(heard, std::vector<Result>{Result::PopupNotShown});
    EXPECT_EQ(static_cast<int>(Result::PopupNotShown), 3);

    // The callback may be left out. The three frames give a late popup or a second report to the
    // first callback time to show up.
    rewards->TryDoUnlockFlow(3);
    Step(3);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(engine::FindObjectsOfType<PopUpProgressReward>(true).empty());
    EXPECT_FALSE(PopUpProgressReward::IsShowing());
}

TEST_F(ProgressRewardManagerTest, ProgressIsStoredPerItemAndAnItemAtTheTargetIsUnlockable) {
    struct Case {
        float progress;
        bool unlockable;
    };
    // 99.9 stays locked and 100 unlocks, so the target itself counts as reached; 137.5 is stored
    // as given and not cut to 100.
    for (const Case c : {Case{0.0f, false}, Case{99.9f, false}, Case{100.0f, true}, Case{137.5f, true}}) {
        SCOPED_TRACE(c.progress);
        rewards->SetNewProgressForClientID("prisoner_gold", c.progress);
        EXPECT_EQ(rewards->GetRewardProgressFromClientID("prisoner_gold"), c.progress);
        EXPECT_EQ(rewards->HasProgressedEnoughToUnlock("prisoner_gold"), c.unlockable);
    }
    // Reads the stored value without going through the manager. The default of -1 would give away
    // an entry that was not written.
    EXPECT_EQ(Pallix::GetFloat("progress_reward_current_progress", -1.0f, "prisoner_gold"), 137.5f);
    EXPECT_EQ(rewards->GetRewardProgressFromClientID("prisoner_stripes"), 0.0f) << "every item has its own";
    EXPECT_FALSE(rewards->HasProgressedEnoughToUnlock("prisoner_stripes"));
}

TEST_F(ProgressRewardManagerTest, DecliningStoresZeroForTheItem) {
    rewards->SetNewProgressForClientID("prisoner_gold", 100.0f);
    rewards->SetNewProgressForClientID("prisoner_stripes", 40.0f);
    rewards->UserSkippedReward("prisoner_gold");
    // With a default of -1, a result of 0 proves that zero was stored and not that the entry was
    // removed.
    EXPECT_EQ(Pallix::GetFloat("progress_reward_current_progress", -1.0f, "prisoner_gold"), 0.0f);
    EXPECT_FALSE(rewards->HasProgressedEnoughToUnlock("prisoner_gold"));
    EXPECT_EQ(rewards->GetRewardProgressFromClientID("prisoner_stripes"), 40.0f);
}

TEST_F(ProgressRewardManagerTest, TheFeatureIsSwitchedOffAndLevelsAddNothing) {
    EXPECT_FALSE(rewards->IsEnabled());
    EXPECT_EQ(rewards->GetRewardIncreaseForLevel(1), 0.0f);
    EXPECT_EQ(rewards->GetRewardIncreaseForLevel(25), 0.0f);
    EXPECT_EQ(rewards->GetDefaultReward(), 0.0f);
    EXPECT_EQ(ProgressRewardManager::TARGET_PERCENT, 100.0f);
}

struct TargetListener {
    std::vector<std::string> ids;
    void OnTarget(const std::string& id) { ids.push_back(id); }
};

TEST_F(ProgressRewardManagerTest, TheManagersNotificationIsTheOneTheRewardPopUpRaises) {
    TargetListener listener;
    const auto handler = ProgressRewardManager::StringDelegate::Bind(&listener, &TargetListener::OnTarget);
    ProgressRewardManager::ItemAtTargetPercent.Subscribe(handler);
    auto* popup = PXCore::UI::PopUpBase::ShowPopup<PopUpProgressReward>(PopUpProgressReward::PREFAB_NAME);
    ASSERT_NE(popup, nullptr);
    popup->Config(2);
    popup->SetUnlockID("prisoner_gold");
    // The popup raises the event with the id set just before, then the manager raises it directly;
    // one subscriber hears both, in that order.
    popup->ProgressFlowComplete(true);
    ProgressRewardManager::SendItemAtTargetPercent("prisoner_stripes");
    ProgressRewardManager::ItemAtTargetPercent.Unsubscribe(handler);
    EXPECT_EQ(listener.ids, (std::vector<std::string>{"prisoner_gold", "prisoner_stripes"}));
}

}  // namespace
