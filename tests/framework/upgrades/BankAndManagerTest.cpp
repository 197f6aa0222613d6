/*
 * Checks the bank's arithmetic and the manager's bookkeeping through three channels at once: the
 * value an accessor returns, the value Pallix holds and the events a recorder receives. The
 * recorder is subscribed after the boot, and the tests store their starting values before the
 * first Instance() call, since a bank or level is expected to pick up what is stored at that
 * point. Refused operations are checked for leaving no trace as well as for their result. Both
 * event sources are static and outlive a test, so the fixture pairs each subscription with an
 * unsubscription.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UpgradesFixture.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/upgrades/SimpleBank.h"
#include "framework/gameplay/upgrades/UpgradeManager.h"

using PXCore::Pallix;
using PXGameplay::SimpleBank;
using PXGameplay::UpgradeManager;

namespace {

// Keeps the delivered values in order, so a test can compare the whole history and notice a
// missing, repeated or swapped announcement, which a last-value field would hide.
struct Heard {
    std::vector<std::int64_t> amounts;
    std::vector<std::string> upgrades;
    int configured = 0;
    void OnMoney(std::int64_t money) { amounts.push_back(money); }
    void OnUpgrade(const std::string& name) { upgrades.push_back(name); }
    void OnConfigured() { ++configured; }
};

class BankAndManagerTest : public upgrades_test::UpgradesTest {
protected:
    void SetUp() override {
        // The boot comes before the subscriptions, and nothing here may ask for the bank: a test
        // that stores an amount afterwards expects the first Instance() call to read it and the
        // recorder to hear that first announcement.
        UpgradesTest::SetUp();
        Boot();
        SimpleBank::MoneyValueChanged.Subscribe(SimpleBank::MoneyDelegate::Bind(&heard, &Heard::OnMoney));
        UpgradeManager::UpgradeUpgraded.Subscribe(UpgradeManager::UpgradeDelegate::Bind(&heard, &Heard::OnUpgrade));
        UpgradeManager::Configured.Subscribe(UpgradeManager::BasicDelegate::Bind(&heard, &Heard::OnConfigured));
    }
    void TearDown() override {
        // The events would otherwise keep a pointer to `heard`, which dies with the fixture. Each
        // delegate is built again from the same object and method, so removal relies on delegates
        // comparing by that pair.
        SimpleBank::MoneyValueChanged.Unsubscribe(SimpleBank::MoneyDelegate::Bind(&heard, &Heard::OnMoney));
        UpgradeManager::UpgradeUpgraded.Unsubscribe(UpgradeManager::UpgradeDelegate::Bind(&heard, &Heard::OnUpgrade));
        UpgradeManager::Configured.Unsubscribe(UpgradeManager::BasicDelegate::Bind(&heard, &Heard::OnConfigured));
        UpgradesTest::TearDown();
    }
    // The fallback of -1 tells "nothing stored" apart from a stored amount of 0.
    static std::int64_t StoredMoney() { return Pallix::GetLong(SimpleBank::MONEY_KEY, -1); }

    Heard heard;
};

TEST_F(BankAndManagerTest, TheBankStartsFromTheStoredAmountAndStoresAndAnnouncesEveryChange) {
    // Five billion does not fit in 32 bits, so a narrowing anywhere between store, bank and event
    // would change the number.
    Pallix::SetLong(SimpleBank::MONEY_KEY, 5'000'000'000);
    SimpleBank& bank = *SimpleBank::Instance();
    EXPECT_EQ(bank.Money(), 5'000'000'000) << "the amount is 64-bit";
    EXPECT_EQ(heard.amounts, (std::vector<std::int64_t>{5'000'000'000})) << "announced once at start";

    // The steps give 5,000,000,000 + 250, then 300 whatever came before, then 300 - 120 = 180.
    // Each one must add exactly one entry to the recorded amounts.
    bank.AddMoney(250, "test");
    bank.OverrideMoney(300);
    EXPECT_TRUE(bank.Purchase(120));
    EXPECT_EQ(bank.Money(), 180);
    EXPECT_EQ(StoredMoney(), 180);
    EXPECT_EQ(heard.amounts, (std::vector<std::int64_t>{5'000'000'000, 5'000'000'250, 300, 180}));
    EXPECT_TRUE(bank.CanAfford(180));
    EXPECT_FALSE(bank.CanAfford(181));
}

TEST_F(BankAndManagerTest, APurchaseTheBankCannotPayChangesNothing) {
    SimpleBank& bank = *SimpleBank::Instance();
    bank.OverrideMoney(99);
    // Setting the bank up has already announced amounts; clearing them leaves the list to the
    // purchase alone.
    heard.amounts.clear();
    EXPECT_FALSE(bank.Purchase(100));
    EXPECT_EQ(bank.Money(), 99);
    EXPECT_EQ(StoredMoney(), 99);
    EXPECT_TRUE(heard.amounts.empty()) << "a refused purchase announces nothing";
    // A price equal to the balance is the boundary: 100 against 99 is refused, 99 against 99 is
    // paid and leaves 0.
    EXPECT_TRUE(bank.Purchase(99));
    EXPECT_EQ(bank.Money(), 0);
}

TEST_F(BankAndManagerTest, PayingInPastThe64BitRangeStopsAtItsEnd) {
    SimpleBank& bank = *SimpleBank::Instance();
    // Adding 10 to a balance 5 below the maximum would pass the end by 5. Signed overflow is
    // undefined in C++, so the bank has to clamp before it adds; the second half does the same at
    // the minimum with a negative payment.
    bank.OverrideMoney(std::numeric_limits<std::int64_t>::max() - 5);
    bank.AddMoney(10, "test");
    EXPECT_EQ(bank.Money(), std::numeric_limits<std::int64_t>::max());
    bank.OverrideMoney(std::numeric_limits<std::int64_t>::min() + 5);
    bank.AddMoney(-10, "test");
    EXPECT_EQ(bank.Money(), std::numeric_limits<std::int64_t>::min());
}

TEST_F(BankAndManagerTest, ANegativePriceIsRefusedRatherThanPaidIn) {
    SimpleBank& bank = *SimpleBank::Instance();
    bank.OverrideMoney(10);
    heard.amounts.clear();
    // Subtracting a price of -5 would raise the balance from 10 to 15, and a plain "can afford"
    // comparison would let it through, so the sign needs its own check. A price of 0 stays valid.
    EXPECT_FALSE(bank.Purchase(-5));
    EXPECT_EQ(bank.Money(), 10);
    EXPECT_TRUE(heard.amounts.empty());
    EXPECT_TRUE(bank.Purchase(0)) << "a free item is taken and costs nothing";
    EXPECT_EQ(bank.Money(), 10);
}

TEST_F(BankAndManagerTest, AnUnregisteredNameFailsEveryPerNameOperationWithALookupError) {
    UpgradeManager& manager = *UpgradeManager::Instance();
    // One real registration keeps the manager from being empty, and its level is checked at the
    // end to show that no failed call reached another upgrade.
    manager.Register("Speed", LinearUpgrade(10, 1.0f), 0);
    // Wrapping each call in a function without a result lets calls with different return types
    // share one loop. A new operation that takes an upgrade name belongs in this table.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"GetLevel", [&] { manager.GetLevel("Ghost"); }},
        {"GetCost", [&] { manager.GetCost("Ghost"); }},
        {"GetValue", [&] { manager.GetValue("Ghost", 2); }},
        {"GetCostFormatted", [&] { manager.GetCostFormatted("Ghost", -1, "#,##0"); }},
        {"GetValueFormatted", [&] { manager.GetValueFormatted("Ghost", -1); }},
        {"GetName", [&] { manager.GetName("Ghost"); }},
        {"GetOrder", [&] { manager.GetOrder("Ghost"); }},
        {"IsAtLevelCap", [&] { manager.IsAtLevelCap("Ghost"); }},
        {"GetGamesPlayedThisBootForVideoReward", [&] { manager.GetGamesPlayedThisBootForVideoReward("Ghost"); }},
        {"GetAttemptsWhilstAvailableBeforeUpgradeHint",
         [&] { manager.GetAttemptsWhilstAvailableBeforeUpgradeHint("Ghost"); }},
        {"GetFreeUpgradeAfterUpgradingChance", [&] { manager.GetFreeUpgradeAfterUpgradingChance("Ghost"); }},
        {"GetForceUpdateOnHint", [&] { manager.GetForceUpdateOnHint("Ghost"); }},
        {"GetFreeUpgradeAfterUpgrading", [&] { manager.GetFreeUpgradeAfterUpgrading("Ghost"); }},
        {"SetUpgradeHintActive", [&] { manager.SetUpgradeHintActive("Ghost", true); }},
        {"Upgrade", [&] { manager.Upgrade("Ghost", false); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // The exception is caught by hand because its text matters too: it must contain the
        // unknown name in quotes. An exception of another type is not caught here and fails the
        // test.
        try {
            operation();
            ADD_FAILURE() << "no lookup error";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("\"Ghost\""), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(heard.upgrades.empty());
    EXPECT_EQ(manager.GetLevel("Speed"), 0);
}

TEST_F(BankAndManagerTest, LevelsStartFromTheStoreAndEveryLevelUpIsStoredAndAnnounced) {
    // Only "Damage" gets a stored level, so the two registrations below differ in nothing but the
    // store: "Damage" comes up at 3 and "Speed" at the default of 1 passed to Register.
    Pallix::SetInt(UpgradeManager::LEVEL_KEY, 3, "Damage");
    UpgradeManager& manager = *UpgradeManager::Instance();
    manager.Register("Speed", LinearUpgrade(10, 2.5f), 1);
    manager.Register("Damage", LinearUpgrade(10, 2.5f), 1);
    EXPECT_EQ(manager.GetLevel("Speed"), 1) << "nothing stored: the default level";
    EXPECT_EQ(manager.GetLevel("Damage"), 3);
    // The step of 2.5 counts as 2 coins a level here, so level 3 costs 10 + 3 x 2 = 16 and level 0
    // costs 10.
    EXPECT_EQ(manager.GetCost("Damage"), 16) << "a level below 0 asks for the current level";
    EXPECT_EQ(manager.GetCost("Damage", 0), 10);

    manager.Upgrade("Speed", false);
    EXPECT_EQ(manager.GetLevel("Speed"), 2);
    EXPECT_EQ(Pallix::GetInt(UpgradeManager::LEVEL_KEY, -1, "Speed"), 2);
    EXPECT_EQ(heard.upgrades, (std::vector<std::string>{"Speed"}));
    EXPECT_EQ(manager.GetLastUpgradeType(), "Speed");
    // The remembered name is cleared only by a call that names the same upgrade; "Damage"
    // therefore leaves "Speed" in place.
    manager.LastUpgradePurchasedForVideo("Damage");
    EXPECT_EQ(manager.GetLastUpgradeType(), "Speed");
    manager.LastUpgradePurchasedForVideo("Speed");
    EXPECT_EQ(manager.GetLastUpgradeType(), "");
    EXPECT_EQ(manager.upgradeCount(), 2);
}

TEST_F(BankAndManagerTest, ARegisteredNameOrAMissingConfigurationIsRefused) {
    UpgradeManager& manager = *UpgradeManager::Instance();
    manager.Register("Speed", LinearUpgrade(10, 1.0f), 0);
    EXPECT_THROW(manager.Register("Speed", LinearUpgrade(99, 1.0f), 4), std::invalid_argument);
    // Both refusals must happen before anything is added: the count stays at 1, "Empty" stays
    // unknown, and the price of 99 does not replace 10.
    EXPECT_THROW(manager.Register("Empty", nullptr, 0), std::invalid_argument);
    EXPECT_EQ(manager.upgradeCount(), 1);
    EXPECT_EQ(manager.GetCost("Speed"), 10) << "the first registration stays";
    EXPECT_FALSE(manager.IsRegistered("Empty"));
}

TEST_F(BankAndManagerTest, AnInternalCapHoldsTheValueButNotTheTextAndNeverCapsTheLevel) {
    UpgradeManager& manager = *UpgradeManager::Instance();
    auto internal = LinearUpgrade(10, 1.0f, 1.0f, 2.0f);
    // The two caps differ in the second flag alone, which marks the cap as internal. The stored
    // level 8 lies above the cap of 5 on purpose.
    internal->SetLevelCap({true, true, 5});
    auto plain = LinearUpgrade(10, 1.0f);
    plain->SetLevelCap({true, false, 5});
    Pallix::SetInt(UpgradeManager::LEVEL_KEY, 8, "Internal");
    manager.Register("Internal", internal, 0);
    manager.Register("Plain", plain, 4);

    // The value grows as 1 + 2 x level, so the held value is that of level 5, 11, while the text
    // still uses level 8: 1 + 16 = 17.
    EXPECT_FLOAT_EQ(manager.GetValue("Internal"), manager.GetValue("Internal", 5));
    EXPECT_EQ(manager.GetValueFormatted("Internal", -1), "17s") << "the text shows level 8's value";
    EXPECT_FALSE(manager.IsAtLevelCap("Internal"));

    // "Plain" starts at its default level 4, one below the cap, so a single upgrade reaches 5 and
    // turns the answer.
    EXPECT_FALSE(manager.IsAtLevelCap("Plain"));
    manager.Upgrade("Plain", false);
    EXPECT_TRUE(manager.IsAtLevelCap("Plain"));
    EXPECT_EQ(manager.GetCostFormatted("Plain", 2, "#,##0"), "$12");
}

TEST_F(BankAndManagerTest, HintsAndConfiguration) {
    UpgradeManager& manager = *UpgradeManager::Instance();
    manager.Register("A", LinearUpgrade(1, 1.0f), 0);
    manager.Register("B", LinearUpgrade(1, 1.0f), 0);
    EXPECT_FALSE(manager.AreAllHintsActive());
    // With two upgrades registered, one active hint is not enough, and withdrawing either one must
    // turn the answer back.
    manager.SetUpgradeHintActive("A", true);
    EXPECT_FALSE(manager.AreAllHintsActive());
    manager.SetUpgradeHintActive("B", true);
    EXPECT_TRUE(manager.AreAllHintsActive());
    manager.SetUpgradeHintActive("A", false);
    EXPECT_FALSE(manager.AreAllHintsActive());

    EXPECT_FALSE(manager.initialised());
    // The flag passed in comes back from Localised(), and the event is expected once per call.
    manager.Configure(true);
    EXPECT_TRUE(manager.initialised());
    EXPECT_TRUE(manager.Localised());
    EXPECT_EQ(heard.configured, 1);
}

}  // namespace
