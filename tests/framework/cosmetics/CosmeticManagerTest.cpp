/*
 * Exercises the cosmetic manager against a real preferences store, checking both what it returns
 * and what it saves under its sub key. The tests share one order of three items, orange, stripes
 * and gold, in which only orange starts out unlocked. An item can be unlocked, skipped or seen,
 * and unlocking or skipping both mark it as seen. Once the seen list covers the whole order, the
 * skips are undone, so the sequence of calls in a test decides which lists it finds.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/core/services/Pallix.h"
#include "framework/cosmetics/CosmeticsFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using PXCore::Pallix;
using PXGameplay::CosmeticManager;
using Ids = std::vector<std::string>;

namespace cosmetics_test {
namespace {

class CosmeticManagerTest : public CosmeticsTest {
protected:
    void SetUp() override {
        CosmeticsTest::SetUp();
        Boot();
    }
    // Reduces items to their ids so that a list can be compared by content and order in one
    // expectation.
    static Ids IdsOf(const std::vector<CosmeticManager::Item>& items) {
        Ids ids;
        for (const auto& item : items) ids.push_back(item->clientID);
        return ids;
    }
    // Orange is already unlocked as the default, so these two calls complete the order.
    void UnlockAll(CosmeticManager& cosmetics) {
        cosmetics.UnlockItemWithClientID(STRIPES);
        cosmetics.UnlockItemWithClientID(GOLD);
    }
};

// MakeManager steps one frame before it returns, and that frame is what unlocks, equips and saves
// the default.
TEST_F(CosmeticManagerTest, TheFirstFrameConfiguresTheUnlockManagerWithTheDefaultAndSubKey) {
    CosmeticManager* cosmetics = MakeManager("skins");
    EXPECT_EQ(cosmetics->GetUnlockManager().GetUnlockedItems(), Ids{ORANGE});
    EXPECT_EQ(cosmetics->GetClientIDOfCurrentCosmetic(), ORANGE);
    // The third argument is the sub key; the list is stored as a JSON object with a single
    // savedList array.
    EXPECT_EQ(Pallix::GetString("unlocked_items", "", "skins"), R"({"savedList":["prisoner_orange"]})");
    ASSERT_NE(cosmetics->GetEquipped(), nullptr);
    EXPECT_EQ(cosmetics->GetEquipped()->name(), "OrangeLook");
    EXPECT_EQ(cosmetics->GetEquippedCosmetic()->localKey, "Orange Jumpsuit");
}

struct CycleCase {
    std::string equipped;
    bool forwards;
    std::string expected;
};

TEST_F(CosmeticManagerTest, CyclingWrapsAroundTheUnlockedItemsInOrder) {
    CosmeticManager* cosmetics = MakeManager();
    UnlockAll(*cosmetics);
    // Each case equips its own starting item first, so no case depends on where the one before it
    // ended.
    const CycleCase cases[] = {
        {GOLD, true, ORANGE},   // forwards from the third
        {ORANGE, false, GOLD},  // backwards from the first
        {ORANGE, true, STRIPES}, {STRIPES, true, GOLD}, {GOLD, false, STRIPES},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.equipped + (c.forwards ? " forwards" : " backwards"));
        cosmetics->EquipCosmetic(c.equipped);
        if (c.forwards) cosmetics->CycleForwardsThroughCosmetics();
        else cosmetics->CycleBackwardThroughCosmetics();
        EXPECT_EQ(cosmetics->GetClientIDOfCurrentCosmetic(), c.expected);
        EXPECT_EQ(Pallix::GetString("current_cosmetic", "", "skins"), c.expected);
    }
}

TEST_F(CosmeticManagerTest, CyclingSkipsLockedItemsAndIgnoresUnlockedIdsTheOrderNoLongerHolds) {
    // A store written by an older order: the first unlocked id is no longer sold.
    Pallix::SetList<std::string>("unlocked_items", {"retired_hat", ORANGE, GOLD}, "skins");
    // Both values are written before the manager is made, so that its first frame meets an
    // existing store rather than an empty one.
    Pallix::SetString("current_cosmetic", GOLD, "skins");
    CosmeticManager* cosmetics = MakeManager();
    // Gold is the last item of the order, so the next one wraps to the front and lands on orange;
    // retired_hat is passed over although it comes first in the unlocked list.
    EXPECT_EQ(cosmetics->GetNextCosmeticID(), ORANGE);
    cosmetics->CycleForwardsThroughCosmetics();
    EXPECT_EQ(cosmetics->GetNextCosmeticID(), GOLD) << "stripes is locked";
    // Only orange and gold can be cycled to, so from orange both directions lead to gold.
    EXPECT_EQ(cosmetics->GetPreviousCosmeticID(), GOLD);
    EXPECT_EQ(cosmetics->GetNextCosmetic()->clientID, GOLD);
}

TEST_F(CosmeticManagerTest, IdsOutsideTheOrderAreRefusedWithTheirErrorLineAndChangeNothing) {
    CosmeticManager* cosmetics = MakeManager();
    // Leaves a change in memory that is not on disk yet. Had one of the refused calls saved, the
    // file would pick up this value and the text comparison below would fail.
    MarkStoreDirty(5);
    const std::string before = PrefsText();
    LogCapture log(true);
    cosmetics->UnlockItemWithClientID("golden_hat", true);
    cosmetics->SkipItemWithClientID("golden_hat");
    cosmetics->UnlockItemWithClientID("");
    cosmetics->SkipItemWithClientID("");

    // The message is the id followed by two spaces and the text, so an empty id gives a line that
    // begins with the two spaces.
    const std::vector<engine::LogLine> expected = {
        {LogLevel::Error, "golden_hat  is not a valid unlock id"},
        {LogLevel::Error, "golden_hat  is not a valid client id to skip"},
        {LogLevel::Error, "  is not a valid unlock id"},
        {LogLevel::Error, "  is not a valid client id to skip"},
    };
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(cosmetics->GetUnlockManager().GetUnlockedItems(), Ids{ORANGE});
    EXPECT_EQ(cosmetics->GetUnlockManager().GetSkippedItems(), Ids{});
    EXPECT_EQ(PrefsText(), before);
    EXPECT_FALSE(cosmetics->IsClientIDValid("golden_hat"));
    EXPECT_TRUE(cosmetics->IsClientIDValid(GOLD));
}

TEST_F(CosmeticManagerTest, OnceEverythingIsSeenSkippedItemsBecomeUnseenAndTheSkipsAreCleared) {
    CosmeticManager* cosmetics = MakeManager();
    // A skip adds the item to the skipped list and to the seen list, which makes two of three seen
    // and leaves the skip in place.
    cosmetics->SkipItemWithClientID(STRIPES);
    EXPECT_EQ(cosmetics->GetUnlockManager().GetSeenCosmetics(), (Ids{ORANGE, STRIPES})) << "two of three seen";
    EXPECT_TRUE(cosmetics->HasSkippedCosmetic(STRIPES));

    // The third item completes the seen list. The reset then takes both skipped items out of it,
    // gold included although it was skipped just now, and orange remains because it is unlocked.
    cosmetics->SkipItemWithClientID(GOLD);
    EXPECT_EQ(cosmetics->GetUnlockManager().GetSeenCosmetics(), Ids{ORANGE});
    EXPECT_EQ(cosmetics->GetUnlockManager().GetSkippedItems(), Ids{});
    EXPECT_FALSE(cosmetics->HasSkippedCosmetic(STRIPES));
    EXPECT_EQ(Pallix::GetString("seen_cosmetics", "", "skins"), R"({"savedList":["prisoner_orange"]})");
    EXPECT_EQ(Pallix::GetString("skipped_items", "", "skins"), R"({"savedList":[]})");
}

TEST_F(CosmeticManagerTest, AnUnlockThatCompletesTheSeenListAlsoResetsTheSkips) {
    CosmeticManager* cosmetics = MakeManager();
    cosmetics->SkipItemWithClientID(STRIPES);
    // Orange, stripes and gold are now all seen, so the reset runs. Stripes was only skipped and
    // drops out, while gold stays because it is unlocked.
    cosmetics->UnlockItemWithClientID(GOLD, true);
    EXPECT_EQ(cosmetics->GetUnlockManager().GetSeenCosmetics(), (Ids{ORANGE, GOLD}));
    EXPECT_EQ(cosmetics->GetUnlockManager().GetSkippedItems(), Ids{});
    EXPECT_EQ(cosmetics->GetClientIDOfCurrentCosmetic(), GOLD) << "equip was asked for";
}

TEST_F(CosmeticManagerTest, ListsAndPositionsFollowTheOrder) {
    CosmeticManager* cosmetics = MakeManager();
    cosmetics->UnlockItemWithClientID(GOLD, true);
    cosmetics->SkipItemWithClientID(STRIPES);  // completes the seen list, so the skip is undone
    // This goes to the unlock manager directly, which records the skip without the reset that the
    // cosmetic manager applies, so stripes stays skipped for the checks below.
    cosmetics->GetUnlockManager().SkipItemWithClientID(STRIPES);

    EXPECT_EQ(IdsOf(cosmetics->GetAllCosmetics()), (Ids{ORANGE, STRIPES, GOLD}));
    EXPECT_EQ(IdsOf(cosmetics->GetAllCosmeticsInGame(false)), (Ids{ORANGE, STRIPES, GOLD}));
    EXPECT_EQ(IdsOf(cosmetics->GetAllCosmeticsInGame(true)), (Ids{ORANGE, GOLD}));
    EXPECT_EQ(IdsOf(cosmetics->GetAllSkippableCosmeticsInGame(true)), (Ids{ORANGE, STRIPES, GOLD}));
    // Gold is equipped. Among the unlocked items, orange and gold, it has position 1; in the
    // skippable list, where stripes comes between them, it has position 2.
    EXPECT_EQ(cosmetics->GetIndexBasedOnCurrentEquipped(true), 1);
    EXPECT_EQ(cosmetics->GetIndexBasedOnSkippableEquipped(true), 2);
    EXPECT_EQ(cosmetics->ClientIDFromUnlockedIndex(1, true), GOLD);
    EXPECT_EQ(cosmetics->ClientIDFromUnlockedSkipIndex(1, true), STRIPES);
    // Two items are unlocked, so 2 is the first index past the end; a negative index is refused in
    // the same way.
    EXPECT_THROW(cosmetics->ClientIDFromUnlockedIndex(2, true), std::out_of_range);
    EXPECT_THROW(cosmetics->ClientIDFromUnlockedSkipIndex(-1, false), std::out_of_range);
    // Gold is at position 2 of the skippable list, so the next position, 3, lies past the unlocked
    // count of 2 and the result returns to the first item. From orange the next position is 1,
    // which is still below the count.
    EXPECT_EQ(cosmetics->GetNextSkippableCosmeticID(), ORANGE) << "wraps once past the unlocked count";
    cosmetics->EquipCosmetic(ORANGE);
    EXPECT_EQ(cosmetics->GetNextSkippableCosmeticID(), STRIPES);
    EXPECT_EQ(cosmetics->NumberOfUnlocks(), 2u);
    // This is not the length of the order, which holds three items.
    EXPECT_EQ(cosmetics->NumberOfCosmetics(), 2u);
}

TEST_F(CosmeticManagerTest, AnEquippedIdOutsideTheOrderResolvesToTheDefault) {
    CosmeticManager* cosmetics = MakeManager();
    // Written straight to the store without telling the manager. The index of -1 below shows that
    // the manager reads the equipped id from there.
    Pallix::SetString("current_cosmetic", "retired_hat", "skins");
    EXPECT_EQ(cosmetics->GetEquippedCosmetic()->clientID, ORANGE);
    EXPECT_EQ(cosmetics->GetCosmeticFromClientID("")->clientID, ORANGE);
    EXPECT_EQ(cosmetics->GetCosmeticFromClientID(GOLD)->localKey, "Golden Escapee");
    // The fallback to the default applies to looking up the item, not its position: an id outside
    // the order has no index.
    EXPECT_EQ(cosmetics->GetIndexBasedOnCurrentEquipped(false), -1);
    EXPECT_EQ(cosmetics->GetNextUnlock(), nullptr);
    EXPECT_TRUE(cosmetics->HasUnlockedAllItemsInCosmeticOrder());
}

TEST_F(CosmeticManagerTest, AManagerWithoutItsDefaultSaysSoAndStaysUsable) {
    LogCapture log(true);
    // No manager was built from data here, so the one returned has neither a default nor a list of
    // cosmetics. Its error is logged in the frame that follows, which is why the capture starts
    // first.
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "m_defaultCosmetic is not set"));
    EXPECT_EQ(cosmetics->GetUnlockManager().NumberOfCosmeticsUnlocked(), 0u);
    EXPECT_EQ(cosmetics->GetNextCosmeticID(), "");
    EXPECT_EQ(cosmetics->GetPreviousCosmeticID(), "");
    // With nothing unlocked there is nothing to cycle to, and the call has to leave the equipped
    // item empty.
    cosmetics->CycleForwardsThroughCosmetics();
    EXPECT_EQ(cosmetics->GetEquippedCosmetic(), nullptr);
    EXPECT_EQ(cosmetics->GetEquipped(), nullptr);
    EXPECT_EQ(cosmetics->NumberOfCosmetics(), 1u);
}

}  // namespace
}  // namespace cosmetics_test
