/*
 * Follows the unlock pop-up through each way it can close and checks which effects come with each.
 * It awards its item by itself after two seconds or earlier through its button, and then plays an
 * outro before its object disappears. Two callbacks are kept apart: the one given to ShowPopup
 * runs for either way of closing, while the one given to Config belongs to the timed close alone.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/ui/CoreEvents.h"
#include "framework/cosmetics/CosmeticsFixture.h"
#include "framework/gameplay/cosmetics/PopUpCosmeticUnlock.h"

using PXCore::UI::PopUpBase;
using PXGameplay::CosmeticManager;
using PXGameplay::PopUpCosmeticUnlock;

namespace cosmetics_test {
namespace {

class PopUpCosmeticUnlockTest : public CosmeticsTest {
protected:
    void SetUp() override {
        CosmeticsTest::SetUp();
        Boot();
        cosmetics = MakeManager();
        popup = PopUpBase::ShowPopup<PopUpCosmeticUnlock>(PopUpCosmeticUnlock::PREFAB_NAME, [this] { ++closed; });
        ASSERT_NE(popup, nullptr);
        // The raw popup pointer dangles once the pop-up is destroyed; this reference turns false
        // instead, so tests use it to ask whether the object still exists.
        popupObject.Reset(&popup->gameObject());
    }
    // Long enough for the outro to finish and the pop-up to go.
    void StepUntilGone() {
        // The limit of 120 frames turns a pop-up that never goes away into a failed expectation
        // instead of an endless loop.
        for (int frame = 0; frame < 120 && popupObject; ++frame) Step();
    }

    CosmeticManager* cosmetics = nullptr;
    PopUpCosmeticUnlock* popup = nullptr;
    engine::Ref<engine::GameObject> popupObject;
    // Counts the callback given to ShowPopup, while closeCallbacks counts the one given to Config.
    // Both are counters rather than flags so that a second call shows up.
    int closed = 0;
    int closeCallbacks = 0;
};

TEST_F(PopUpCosmeticUnlockTest, ShowsTheItemAndAwardsItWhenItClosesItselfAfterTwoSeconds) {
    popup->Config(
        cosmetics->GetCosmeticFromClientID(GOLD), [this] { ++closeCallbacks; }, true, true);
    auto* name = popupObject->transform().Find("Panel/Name")->gameObject().GetComponent<engine::Text>();
    auto* icon = popupObject->transform().Find("Panel/Icon")->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(name->text(), "Golden Escapee");
    EXPECT_EQ(icon->sprite(), "Cosmetics/Icons/Gold");

    // The two steps bracket the two-second delay: nothing has happened at 1.9 seconds, and
    // everything has at 2.1.
    StepSeconds(1.9f);
    EXPECT_FALSE(cosmetics->HasUnlockedCosmetic(GOLD));
    EXPECT_EQ(closeCallbacks, 0);
    StepSeconds(0.2f);
    EXPECT_TRUE(cosmetics->HasUnlockedCosmetic(GOLD));
    EXPECT_EQ(cosmetics->GetClientIDOfCurrentCosmetic(), GOLD);
    EXPECT_EQ(closeCallbacks, 1);
    EXPECT_TRUE(popupObject) << "the outro is still playing";
    StepUntilGone();
    EXPECT_FALSE(popupObject);
    EXPECT_EQ(closed, 1);
    // Checked again after the outro, because the end of the closing must not repeat the callback
    // made at its start.
    EXPECT_EQ(closeCallbacks, 1);
}

TEST_F(PopUpCosmeticUnlockTest, TheCloseButtonAwardsButLeavesTheCloseCallbackOut) {
    popup->Config(cosmetics->GetCosmeticFromClientID(STRIPES), [this] { ++closeCallbacks; });
    auto* button = popupObject->transform().Find("Panel/CollectButton")->gameObject().GetComponent<engine::Button>();
    // The award is made during the click itself, so it can be checked without stepping a frame.
    button->onClick().Invoke();
    EXPECT_TRUE(cosmetics->HasUnlockedCosmetic(STRIPES));
    EXPECT_EQ(cosmetics->GetClientIDOfCurrentCosmetic(), STRIPES);
    StepUntilGone();
    EXPECT_FALSE(popupObject);
    EXPECT_EQ(closeCallbacks, 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(PopUpCosmeticUnlockTest, ClosedByHandBeforeTheDelayItNeitherCallsBackNorClosesAgain) {
    popup->Config(
        cosmetics->GetCosmeticFromClientID(GOLD), [this] { ++closeCallbacks; }, true, true);
    StepSeconds(1.9f);
    popup->OnCloseButtonPressed();
    // Time runs on to 2.9 seconds, past the moment of the timed close. If that timer were still
    // alive, a callback or a second close would be counted here.
    StepSeconds(1.0f);
    EXPECT_FALSE(popupObject);
    EXPECT_EQ(closeCallbacks, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(cosmetics->HasUnlockedCosmetic(GOLD));
}

TEST_F(PopUpCosmeticUnlockTest, WithoutAwardOnCloseNothingIsUnlocked) {
    // The last argument turns the award off; the timed close and its callback work the same
    // without it.
    popup->Config(
        cosmetics->GetCosmeticFromClientID(GOLD), [this] { ++closeCallbacks; }, true, false);
    StepSeconds(2.1f);
    EXPECT_FALSE(cosmetics->HasUnlockedCosmetic(GOLD));
    EXPECT_EQ(closeCallbacks, 1);
    StepUntilGone();
    EXPECT_FALSE(popupObject);
}

TEST_F(PopUpCosmeticUnlockTest, TheBackActionNeverClosesIt) {
    popup->Config(cosmetics->GetCosmeticFromClientID(GOLD), {});
    // Exactly one active pop-up is required before the back action is sent, so that surviving it
    // means something. The count is process-wide and relies on earlier tests having destroyed
    // theirs.
    ASSERT_EQ(PopUpBase::NumPopupsActive(), 1);
    PXCore::Events::CoreEvents::SendSystemBackPressed();
    // One second is enough for a closing pop-up to vanish, as the test that closes it by hand
    // shows, so an object still present was never closed.
    StepSeconds(1.0f);
    EXPECT_TRUE(popupObject);
    EXPECT_EQ(closed, 0);
}

}  // namespace
}  // namespace cosmetics_test
