/*
 * Tests the upgrade button as the place where bank, manager, stored counters and display meet. The
 * button reads its upgrade's data by name, follows money changes through the bank's event, and on
 * a press pays, levels up, updates its stored history and redraws. Upgrades are registered and
 * stored values written before a button is spawned, and a frame is stepped because the first frame
 * takes part in the counting. The later tests cover several buttons sharing a blocker, sibling
 * order, the free upgrade draw, a throwing listener and an external event source.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UpgradesFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/upgrades/SimpleBank.h"
#include "framework/gameplay/upgrades/UpgradeButton.h"
#include "framework/gameplay/upgrades/UpgradeManager.h"

using PXCore::Pallix;
using PXGameplay::SimpleBank;
using PXGameplay::UpgradeButton;
using PXGameplay::UpgradeManager;

namespace {

constexpr const char* BUTTON_PREFAB = "Prefabs/Samples/Upgrades/UpgradeButton";

// Describes one prefab instance with its own upgrade name. Scene ids start at 1 here, so 0 can
// mean "no parent" or "no blocker"; a blocker id must belong to an object in the same Spawn call.
nlohmann::json ButtonEntry(int id, const std::string& type, int parent = 0, int blocker = 0) {
    nlohmann::json button = {{"type", "UpgradeButton"}, {"m_type", type}};
    if (blocker) button["m_uiBlocker"] = {{"object", blocker}};
    nlohmann::json entry = {{"id", id}, {"prefab", BUTTON_PREFAB}, {"components", {button}}};
    if (parent) entry["parent"] = parent;
    return entry;
}

class UpgradeButtonTest : public upgrades_test::UpgradesTest {
protected:
    void SetUp() override {
        UpgradesTest::SetUp();
        Boot();
    }
    // A linear upgrade costing 10, 12, 14, ... with its texts.
    std::shared_ptr<PXGameplay::UpgradeData> Register(const std::string& name, std::int32_t hintThreshold = -1) {
        // The returned data is the object the manager holds, so tests can still change its cost or
        // order after registration, provided they do so before the button reads it. A hint
        // threshold of -1 switches the repeat hint off.
        auto data = LinearUpgrade(10, 2.5f, 1.0f, 0.5f);
        data->SetName(name + " name");
        PXGameplay::UpgradeCost cost = data->cost();
        cost.attemptsWhilstAvailableBeforeUpgradeHint = hintThreshold;
        data->SetCost(cost);
        UpgradeManager::Instance()->Register(name, data, 0);
        return data;
    }
    UpgradeButton* MakeButton(const std::string& type) {
        // The id is valid within one Spawn call, so repeated calls can all use 1.
        engine::GameObject* go = Spawn(nlohmann::json::array({ButtonEntry(1, type)}));
        return go->GetComponent<UpgradeButton>();
    }
    static std::string TextOf(const UpgradeButton& button, const std::string& child) {
        const engine::Transform* part = button.transform().Find(child);
        // A wrong path gives a readable mismatch in the test output instead of a null access.
        return part ? part->gameObject().GetComponent<engine::Text>()->text() : "<missing " + child + ">";
    }
    static bool Interactable(const UpgradeButton& button) {
        return button.GetComponent<engine::Button>()->interactable();
    }
    static bool HintShown(const UpgradeButton& button) {
        // Reads the arrow's own flag, which does not depend on whether its parents are active.
        return button.transform().Find("HintArrow")->gameObject().activeSelf();
    }
    static std::size_t PressEffects(const UpgradeButton& button) {
        std::size_t live = 0;
        // Effects are recognised by name prefix, and inactive ones do not count, so an effect that
        // is switched off instead of destroyed also counts as gone.
        for (const engine::Transform* child : button.transform().children())
            if (child->gameObject().name().starts_with("PressEffect") && child->gameObject().activeSelf()) ++live;
        return live;
    }
};

TEST_F(UpgradeButtonTest, ShowsItsUpgradeAndCanBePressedExactlyWhenTheBankCanPay) {
    Register("Speed");
    UpgradeButton* button = MakeButton("Speed");
    Step();
    EXPECT_EQ(TextOf(*button, "Name"), "Speed name");
    EXPECT_EQ(TextOf(*button, "Level"), "Level 1");
    EXPECT_EQ(TextOf(*button, "CostBadge/Cost"), "$10");
    EXPECT_EQ(TextOf(*button, "Value"), "1s");
    EXPECT_FALSE(Interactable(*button));
    EXPECT_FALSE(HintShown(*button));
    EXPECT_EQ(Pallix::GetInt(UpgradeButton::AFFORD_COUNT_KEY, 0, "Speed"), 0) << "not affordable at its first frame";

    // No frame is stepped between the payment and the checks: the button must update inside the
    // bank's announcement. The price is 10, so 10 enables it and 9 disables it again.
    SimpleBank::Instance()->AddMoney(10, "test");
    EXPECT_TRUE(Interactable(*button)) << "every money change updates the button";
    EXPECT_TRUE(HintShown(*button)) << "affordable and never bought";
    SimpleBank::Instance()->OverrideMoney(9);
    EXPECT_FALSE(Interactable(*button));
    EXPECT_FALSE(HintShown(*button));
}

TEST_F(UpgradeButtonTest, APressPaysLevelsUpRecordsThePurchaseAndShowsAPassingEffect) {
    Register("Speed");
    // The counter starts at 4 so that the 0 expected after the purchase proves a reset and not
    // just a missing value.
    Pallix::SetInt(UpgradeButton::UNAFFORD_COUNT_KEY, 4, "Speed");
    SimpleBank::Instance()->OverrideMoney(25);
    UpgradeButton* button = MakeButton("Speed");
    Step();
    EXPECT_EQ(Pallix::GetInt(UpgradeButton::AFFORD_COUNT_KEY, 0, "Speed"), 1) << "affordable at its first frame";
    std::vector<std::string> upgraded;
    struct Listener {
        std::vector<std::string>* names;
        void On(const std::string& name) { names->push_back(name); }
    } listener{&upgraded};
    const auto handler = UpgradeManager::UpgradeDelegate::Bind(&listener, &Listener::On);
    // The listener is local and the event is static, so it is removed right after the press,
    // before any check could leave the test early.
    UpgradeManager::UpgradeUpgraded.Subscribe(handler);

    const std::size_t voicesBefore = Voices();
    button->OnPressed();
    UpgradeManager::UpgradeUpgraded.Unsubscribe(handler);
    EXPECT_EQ(Voices(), voicesBefore + 1) << "the purchase sound plays once";
    // 25 - 10 leaves 15, which still covers the next price of 12; that is why the button stays
    // interactable after the purchase.
    EXPECT_EQ(SimpleBank::Instance()->Money(), 15);
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("Speed"), 1);
    EXPECT_EQ(upgraded, (std::vector<std::string>{"Speed"}));
    EXPECT_TRUE(Pallix::GetBool(UpgradeButton::PURCHASED_KEY, false, "Speed"));
    EXPECT_EQ(Pallix::GetInt(UpgradeButton::AFFORD_COUNT_KEY, -1, "Speed"), 0);
    EXPECT_EQ(Pallix::GetInt(UpgradeButton::UNAFFORD_COUNT_KEY, -1, "Speed"), 0);
    EXPECT_EQ(TextOf(*button, "Level"), "Level 2");
    EXPECT_EQ(TextOf(*button, "CostBadge/Cost"), "$12");
    EXPECT_EQ(button->upgradeCost(), 12);
    EXPECT_TRUE(Interactable(*button));
    EXPECT_FALSE(HintShown(*button)) << "bought once and the threshold rule is off";
    EXPECT_EQ(PressEffects(*button), 1u);

    // The two steps straddle the one-second life of the effect: still there at 0.9 s, gone at 1.1
    // s.
    StepSeconds(0.9f);
    EXPECT_EQ(PressEffects(*button), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(PressEffects(*button), 0u) << "the effect goes after a second";
}

TEST_F(UpgradeButtonTest, AStoredNegativeLevelIsReadAsLevelZeroWithOneWarning) {
    // The bad level is stored before registration. Both the manager and the button then use the
    // level, yet the log must hold a single warning.
    Pallix::SetInt(UpgradeManager::LEVEL_KEY, -2, "Speed");
    engine::LogCapture log(true);
    Register("Speed");
    UpgradeButton* button = MakeButton("Speed");
    Step();
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("Speed"), 0);
    EXPECT_EQ(TextOf(*button, "Level"), "Level 1");
    EXPECT_EQ(TextOf(*button, "CostBadge/Cost"), "$10");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "saved level -2 of upgrade \"Speed\""));
}

TEST_F(UpgradeButtonTest, APressTheBankCannotPayChangesNothing) {
    Register("Speed");
    SimpleBank::Instance()->OverrideMoney(9);
    UpgradeButton* button = MakeButton("Speed");
    Step();
    // Enabling the button by hand gets past the display state, so the refusal has to come from the
    // payment itself. The failed press must also disable the button again.
    button->GetComponent<engine::Button>()->SetInteractable(true);
    button->OnPressed();
    EXPECT_EQ(SimpleBank::Instance()->Money(), 9);
    EXPECT_EQ(Pallix::GetLong(SimpleBank::MONEY_KEY, -1), 9);
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("Speed"), 0);
    EXPECT_FALSE(Pallix::GetBool(UpgradeButton::PURCHASED_KEY, false, "Speed"));
    EXPECT_FALSE(Interactable(*button));
    EXPECT_EQ(PressEffects(*button), 0u);
}

TEST_F(UpgradeButtonTest, AnUpgradeAtItsCapCannotBeBoughtWhateverTheBankHolds) {
    auto data = LinearUpgrade(10, 2.5f);
    data->SetLevelCap({true, false, 1});
    // The stored level already equals the cap of 1, and 1000 coins rule out the price as a reason
    // for refusal.
    Pallix::SetInt(UpgradeManager::LEVEL_KEY, 1, "Capped");
    UpgradeManager::Instance()->Register("Capped", data, 0);
    SimpleBank::Instance()->OverrideMoney(1000);
    UpgradeButton* button = MakeButton("Capped");
    Step();
    EXPECT_FALSE(Interactable(*button));
    EXPECT_FALSE(HintShown(*button));
    // The handler is called directly, which bypasses the disabled state; the cap must be checked
    // on this path too.
    button->OnPressed();
    EXPECT_EQ(SimpleBank::Instance()->Money(), 1000);
    EXPECT_EQ(UpgradeManager::Instance()->GetLevel("Capped"), 1);
}

TEST_F(UpgradeButtonTest, ABoughtUpgradeHintsAgainOnceItWasAffordableOftenEnough) {
    struct Case {
        const char* what;
        std::int32_t threshold;
        std::int32_t affordCount;  // before the button's first frame, which adds one
        bool hinted;
    };
    // The first frame adds 1 to the stored count before it is compared: 2 becomes 3 and meets the
    // threshold of 3, while 0 becomes 1 and does not.
    const Case cases[] = {
        {"threshold reached", 3, 2, true},
        {"threshold passed", 3, 7, true},
        {"threshold not reached", 3, 0, false},
        {"rule switched off", -1, 50, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Upgrade" + std::to_string(++n);
        Register(name, c.threshold);
        // Marking the upgrade as bought takes away the hint for a first purchase, which would
        // otherwise show in every case and hide the threshold rule.
        Pallix::SetBool(UpgradeButton::PURCHASED_KEY, true, name);
        Pallix::SetInt(UpgradeButton::AFFORD_COUNT_KEY, c.affordCount, name);
        SimpleBank::Instance()->OverrideMoney(100);
        UpgradeButton* button = MakeButton(name);
        Step();
        EXPECT_EQ(HintShown(*button), c.hinted);
        // Removes the button before the next case, so an old one does not react to that case's
        // money change.
        engine::DestroyImmediate(&button->gameObject());
    }
}

TEST_F(UpgradeButtonTest, TheBlockerShowsExactlyWhileEveryUpgradeShowsItsHint) {
    for (const char* name : {"A", "B"}) {
        auto data = Register(name);
        PXGameplay::UpgradeCost cost = data->cost();
        // Both upgrades ask for the forced hint, and both buttons refer to the same blocker
        // object, which starts inactive.
        cost.forceUpgradeOnHint = true;
        data->SetCost(cost);
    }
    SimpleBank::Instance()->OverrideMoney(10);
    engine::GameObject* screen = Spawn({{{"id", 1}, {"name", "Screen"}},
                                        {{"id", 2}, {"name", "Blocker"}, {"parent", 1}, {"active", false}},
                                        ButtonEntry(3, "A", 1, 2),
                                        ButtonEntry(4, "B", 1, 2)});
    Step();
    const engine::GameObject& blocker = screen->transform().Find("Blocker")->gameObject();
    EXPECT_TRUE(blocker.activeSelf()) << "both affordable and never bought";

    // The flag is written directly instead of pressing the button, so money and levels stay as
    // they were and A's lost hint is the only difference.
    Pallix::SetBool(UpgradeButton::PURCHASED_KEY, true, "A");
    // Adding 0 leaves the balance alone but still announces it, and that makes the buttons work
    // out their hints again.
    SimpleBank::Instance()->AddMoney(0, "refresh");
    EXPECT_FALSE(blocker.activeSelf()) << "A no longer hints";
}

TEST_F(UpgradeButtonTest, AConfiguredOrderPlacesTheButtonAmongItsSiblings) {
    auto data = Register("Speed");
    // The order is set before the button is spawned. The button comes after "First" in the scene
    // data, so finding it in front shows that order 0 moved it.
    data->SetOrder(0);
    engine::GameObject* row = Spawn(
        {{{"id", 1}, {"name", "Row"}}, {{"id", 2}, {"name", "First"}, {"parent", 1}}, ButtonEntry(3, "Speed", 1)});
    Step();
    EXPECT_EQ(row->transform().children().front()->gameObject().name(), "UpgradeButton");
}

TEST_F(UpgradeButtonTest, TheFreeUpgradeChanceIsAPercentage) {
    struct Case {
        std::int32_t chance;
        bool alwaysGranted;
        bool neverGranted;
    };
    int n = 0;
    // The two ends must hold in all 400 draws, which catches a comparison that is off by one. At
    // 50 the mean is 200 with a standard deviation of 10, so the bounds of 120 and 280 are eight
    // deviations away and will practically never fail by chance.
    for (const Case& c : {Case{0, false, true}, Case{100, true, false}, Case{50, false, false}}) {
        SCOPED_TRACE(c.chance);
        const std::string name = "Chance" + std::to_string(++n);
        auto data = Register(name);
        PXGameplay::UpgradeCost cost = data->cost();
        cost.freeUpgradeAfterUpgradingChance = c.chance;
        data->SetCost(cost);
        UpgradeButton* button = MakeButton(name);
        int granted = 0;
        for (int draw = 0; draw < 400; ++draw) granted += button->RandomVideoRewardChance() ? 1 : 0;
        if (c.alwaysGranted) {
            EXPECT_EQ(granted, 400);
        } else if (c.neverGranted) {
            EXPECT_EQ(granted, 0);
        } else {
            EXPECT_GT(granted, 120);
            EXPECT_LT(granted, 280);
        }
    }
}

// A button for an upgrade nobody registered throws from its money handler; the buttons and the
// counter subscribed after it must still hear every change, and the payer must not see the error.
TEST_F(UpgradeButtonTest, ABrokenButtonDoesNotSilenceTheMoneyListenersAfterIt) {
    // The unregistered button throws on purpose, and with rethrowing off the world does not pass
    // such exceptions on to the test.
    engine::World::Get().SetRethrowExceptions(false);
    Register("Speed");
    SimpleBank& bank = *SimpleBank::Instance();
    // This button must be made first: handlers subscribed after it are the ones its exception
    // could cut off.
    MakeButton("Unregistered");
    UpgradeButton* good = MakeButton("Speed");
    engine::GameObject* counter =
        Spawn({{{"id", 1},
                {"name", "Coins"},
                {"components",
                 {{{"type", "Text"}},
                  {{"type", "CoinWidget"}, {"m_currentMoney", {{"object", 1}}}, {"m_currencyPrefix", "$"}}}}}});
    Step();
    // An empty bank cannot pay 10, so the button becoming interactable later must come from the
    // payment below.
    ASSERT_FALSE(Interactable(*good));

    // Capturing starts after the first frame, so errors from spawning are left out and the count
    // of 1 covers the payment alone.
    engine::LogCapture log(true);
    EXPECT_NO_THROW(bank.AddMoney(100, "test"));
    EXPECT_TRUE(Interactable(*good));
    // The counter rolls up over many ticks, so it needs time to reach 100, unlike the button,
    // which changes at once.
    StepSeconds(2.0f);
    EXPECT_EQ(counter->GetComponent<engine::Text>()->text(), "$100");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Exception in a handler of SimpleBank::MoneyValueChanged"));
}

TEST_F(UpgradeButtonTest, TheGameStartedSourceIsJoinedOnCreationAndLeftOnDestruction) {
    int joined = 0;
    int left = 0;
    // The source is a pair of functions, one to join and one to leave; counting the calls shows
    // that creation and destruction use one each.
    UpgradeButton::SetGameStartedSource({[&](const UpgradeButton::GameStartedHandler&) { ++joined; },
                                         [&](const UpgradeButton::GameStartedHandler&) { ++left; }});
    Register("Speed");
    UpgradeButton* button = MakeButton("Speed");
    EXPECT_EQ(joined, 1);
    engine::DestroyImmediate(&button->gameObject());
    EXPECT_EQ(left, 1);
    // The source is static and its functions refer to this test's local counters, so it has to be
    // cleared before they go out of scope.
    UpgradeButton::SetGameStartedSource({});
}

}  // namespace
