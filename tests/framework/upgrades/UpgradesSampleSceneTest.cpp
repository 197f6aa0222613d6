/*
 * Plays the shipped upgrades scene from start to finish with its real components. One test follows
 * money from pay-in through the bank to the counter and an upgrade's price; the other moves the
 * hand-set clock during a pause and looks for the offline offer. Both must step the player loop
 * before reading what the components show.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UpgradesFixture.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/upgrades/CoinPayIn.h"
#include "framework/gameplay/upgrades/CoinWidget.h"
#include "framework/gameplay/upgrades/OfflineEarningsPopUp.h"
#include "framework/gameplay/upgrades/SimpleBank.h"
#include "framework/gameplay/upgrades/UpgradeButton.h"
#include "framework/gameplay/upgrades/UpgradeManager.h"

using PXGameplay::UpgradeButton;
using PXGameplay::UpgradeManager;

namespace {

class UpgradesSampleScene : public upgrades_test::UpgradesTest {};

TEST_F(UpgradesSampleScene, CoinsPaidInRollOntoTheCounterAndBuyTheFirstUpgrade) {
    LoadScene("Samples/Upgrades");
    Step();
    UpgradeManager& manager = *UpgradeManager::Instance();
    EXPECT_TRUE(manager.initialised());
    EXPECT_EQ(manager.upgradeCount(), 3);
    const std::vector<UpgradeButton*> buttons = engine::FindObjectsOfType<UpgradeButton>();
    ASSERT_EQ(buttons.size(), 3u);
    auto* counter = engine::FindObjectOfType<PXGameplay::CoinWidget>();
    ASSERT_NE(counter, nullptr);
    const auto* counterText = counter->GetComponent<engine::Text>();
    EXPECT_EQ(counterText->text(), "$0");
    // With nothing in the bank no upgrade can be bought, so each button must start disabled.
    for (const UpgradeButton* button : buttons) EXPECT_FALSE(button->GetComponent<engine::Button>()->interactable());

    engine::FindObjectOfType<PXGameplay::CoinPayIn>()->PayIn();
    // The counter rolls towards the new balance over several frames, so its text is read only
    // after a second of play.
    StepSeconds(1.0f);
    EXPECT_EQ(counterText->text(), "$100");
    UpgradeButton* speed = nullptr;
    // The button is found by its label, so the test does not depend on the order in which the
    // search returns the three.
    for (UpgradeButton* button : buttons)
        if (button->GetComponentInChildren<engine::Text>()->text() == "Speed") speed = button;
    ASSERT_NE(speed, nullptr);
    ASSERT_TRUE(speed->GetComponent<engine::Button>()->interactable());
    speed->OnPressed();
    EXPECT_EQ(manager.GetLevel("Speed"), 1);
    // The first level costs 20, leaving 100 - 20 = 80. The bank is charged at once, while the
    // counter needs another second to roll down.
    EXPECT_EQ(PXGameplay::SimpleBank::Instance()->Money(), 80);
    StepSeconds(1.0f);
    EXPECT_EQ(counterText->text(), "$80");
}

TEST_F(UpgradesSampleScene, ReturningAfterAnHourOffersTheOfflineEarnings) {
    LoadScene("Samples/Upgrades");
    Step();
    EXPECT_EQ(engine::FindObjectOfType<PXGameplay::OfflineEarningsPopUp>(), nullptr);
    engine::PlayerLoop::Pause(true);
    // The clock has to move between pausing and resuming, as the time away is what earns: 3600
    // seconds are 60 minutes, at 2 coins each 120.
    clock->now += 3600;
    engine::PlayerLoop::Pause(false);
    Step();
    auto* offer = engine::FindObjectOfType<PXGameplay::OfflineEarningsPopUp>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->amount(), 2 * 60) << "level 0 earns 2 coins a minute";
}

}  // namespace
