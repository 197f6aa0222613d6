/*
 * Checks how UnlockManager keeps its lists of unlocked, skipped and seen cosmetics and the
 * equipped id, in memory and in the Pallix store. Every manager is given a default id and a
 * sub-key of the store through ConfigureSystem before it is used. The tests then unlock, skip,
 * equip or remove ids and compare the getters with the raw JSON under that sub-key and with the
 * text on disk. Announcements are collected in heard, which listens without being tied to one
 * manager.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/services/Pallix.h"
#include "framework/cosmetics/CosmeticsFixture.h"
#include "framework/gameplay/cosmetics/UnlockManager.h"

using PXCore::Pallix;
using PXGameplay::UnlockManager;
using Ids = std::vector<std::string>;

namespace cosmetics_test {
namespace {

class UnlockManagerTest : public CosmeticsTest {
protected:
    // The base fixture comes first and listening last, so nothing announced during Boot could end
    // up in heard.
    void SetUp() override {
        CosmeticsTest::SetUp();
        Boot();
        heard.Listen();
    }
    // Undoes SetUp in reverse: heard leaves the events before the base fixture is torn down.
    void TearDown() override {
        heard.Stop();
        CosmeticsTest::TearDown();
    }
    // Reads the raw text past the manager. The fallback keeps an absent key apart from a stored
    // empty string.
    static std::string Stored(const char* key) { return Pallix::GetString(key, "<none>", "skins"); }

    UnlockManager unlocks;
    Announced heard;
};

TEST_F(UnlockManagerTest, AFirstRunOwnsWearsAndHasSeenTheDefaultAndSavesAllFourValues) {
    ASSERT_EQ(PrefsText(), "") << "nothing is on disk before the first run";
    unlocks.ConfigureSystem(ORANGE, "skins");

    EXPECT_EQ(unlocks.GetUnlockedItems(), Ids{ORANGE});
    EXPECT_EQ(unlocks.GetCurrentCosmetic(), ORANGE);
    EXPECT_EQ(unlocks.GetSeenCosmetics(), Ids{ORANGE});
    EXPECT_EQ(unlocks.GetSkippedItems(), Ids{});
    EXPECT_EQ(Stored("unlocked_items"), R"({"savedList":["prisoner_orange"]})");
    EXPECT_EQ(Stored("current_cosmetic"), ORANGE);
    EXPECT_EQ(Stored("skipped_items"), R"({"savedList":[]})");
    EXPECT_EQ(Stored("seen_cosmetics"), R"({"savedList":["prisoner_orange"]})");
    EXPECT_NE(PrefsText().find("BUCKET_GAMEPLAYSUBMODULE"), std::string::npos) << "the store reached the disk";
    EXPECT_TRUE(heard.unlocked.empty() && heard.equipped.empty()) << "the default is owned, not announced";
}

TEST_F(UnlockManagerTest, ALaterRunReadsTheStoredValuesWithoutWritingThem) {
    unlocks.ConfigureSystem(ORANGE, "skins");
    unlocks.UnlockItemWithClientID(GOLD);
    unlocks.SkipItemWithClientID(STRIPES);
    // Changes the store without saving it, so that any later save alters the text on disk.
    // Otherwise a save of unchanged values would go unnoticed.
    MarkStoreDirty(1);
    const std::string onDisk = PrefsText();

    // Stands for a restart: this manager has unlocked and skipped nothing itself, so what it
    // returns comes from the store.
    UnlockManager nextRun;
    nextRun.ConfigureSystem(ORANGE, "skins");
    EXPECT_EQ(nextRun.GetUnlockedItems(), (Ids{ORANGE, GOLD}));
    EXPECT_EQ(nextRun.GetCurrentCosmetic(), GOLD);
    EXPECT_EQ(nextRun.GetSkippedItems(), Ids{STRIPES});
    // A skip adds to the seen list too: ORANGE is there as the default, GOLD from its unlock and
    // STRIPES from its skip.
    EXPECT_EQ(nextRun.GetSeenCosmetics(), (Ids{ORANGE, GOLD, STRIPES}));
    EXPECT_EQ(PrefsText(), onDisk);

    UnlockManager otherSubKey;
    otherSubKey.ConfigureSystem(STRIPES, "hats");
    EXPECT_EQ(otherSubKey.GetUnlockedItems(), Ids{STRIPES}) << "every sub-key keeps its own lists";
}

TEST_F(UnlockManagerTest, UnlockingAppendsEquipsWhenAskedAnnouncesAndSaves) {
    unlocks.ConfigureSystem(ORANGE, "skins");
    // With false the id is unlocked but not equipped; the call for GOLD below leaves the argument
    // out and equips. That is why heard.unlocked ends with two ids and heard.equipped with one.
    unlocks.UnlockItemWithClientID(STRIPES, false);
    EXPECT_EQ(unlocks.GetCurrentCosmetic(), ORANGE);
    MarkStoreDirty(1);
    const std::string before = PrefsText();
    unlocks.UnlockItemWithClientID(GOLD);

    EXPECT_EQ(unlocks.GetUnlockedItems(), (Ids{ORANGE, STRIPES, GOLD}));
    EXPECT_EQ(unlocks.GetSeenCosmetics(), (Ids{ORANGE, STRIPES, GOLD}));
    EXPECT_EQ(unlocks.GetCurrentCosmetic(), GOLD);
    EXPECT_EQ(heard.unlocked, (Ids{STRIPES, GOLD}));
    EXPECT_EQ(heard.equipped, Ids{GOLD});
    EXPECT_EQ(Stored("unlocked_items"), R"({"savedList":["prisoner_orange","prisoner_stripes","prisoner_gold"]})");
    EXPECT_NE(PrefsText(), before);
}

TEST_F(UnlockManagerTest, AnEmptyOrAlreadyUnlockedIdIsIgnoredWithoutNotificationOrSave) {
    unlocks.ConfigureSystem(ORANGE, "skins");
    unlocks.UnlockItemWithClientID(GOLD, false);
    // Drops the announcement of the GOLD unlock, so the final checks cover only the ignored calls.
    heard = {};
    for (const std::string& id : {ORANGE, GOLD, std::string()}) {
        SCOPED_TRACE("id \"" + id + "\"");
        // Each pass marks the store with a different value, 25 for ORANGE, 23 for GOLD and 10 for
        // the empty id, so a save in any pass would show.
        MarkStoreDirty(static_cast<int>(id.size()) + 10);
        const std::string before = PrefsText();
        unlocks.UnlockItemWithClientID(id);
        EXPECT_EQ(PrefsText(), before) << "no save";
        EXPECT_EQ(unlocks.GetUnlockedItems(), (Ids{ORANGE, GOLD}));
        EXPECT_EQ(unlocks.GetCurrentCosmetic(), ORANGE) << "an ignored unlock does not equip either";
    }
    EXPECT_TRUE(heard.unlocked.empty());
    EXPECT_TRUE(heard.equipped.empty());
}

TEST_F(UnlockManagerTest, SkippingAnUnlockedIdChangesNoListButStillSaves) {
    unlocks.ConfigureSystem(ORANGE, "skins");
    // No list changes in this test, so the mark is what lets the save show up as different text on
    // disk.
    MarkStoreDirty(7);
    const std::string before = PrefsText();
    unlocks.SkipItemWithClientID(ORANGE);

    EXPECT_EQ(unlocks.GetUnlockedItems(), Ids{ORANGE});
    EXPECT_EQ(unlocks.GetSkippedItems(), Ids{});
    EXPECT_EQ(unlocks.GetSeenCosmetics(), Ids{ORANGE});
    EXPECT_TRUE(heard.skipped.empty());
    EXPECT_NE(PrefsText(), before) << "the store was written to disk";
}

// Skips are not checked for duplicates, unlike unlocks: the second call grows both lists again and
// is announced again.
TEST_F(UnlockManagerTest, SkippingALockedIdTwiceRecordsItTwiceInTheStoredLists) {
    unlocks.ConfigureSystem(ORANGE, "skins");
    unlocks.SkipItemWithClientID(GOLD);
    unlocks.SkipItemWithClientID(GOLD);

    EXPECT_TRUE(unlocks.HasSkippedItem(GOLD));
    EXPECT_FALSE(unlocks.HasSkippedItem(""));
    EXPECT_EQ(unlocks.NumberOfCosmeticsSkipped(), 2u);
    EXPECT_EQ(heard.skipped, (Ids{GOLD, GOLD}));
    EXPECT_EQ(Stored("skipped_items"), R"({"savedList":["prisoner_gold","prisoner_gold"]})");
    EXPECT_EQ(Stored("seen_cosmetics"), R"({"savedList":["prisoner_orange","prisoner_gold","prisoner_gold"]})");
    // The typed read turns the savedList text back into strings, with order and duplicates kept.
    EXPECT_EQ(Pallix::GetList<std::string>("skipped_items", "skins"), (Ids{GOLD, GOLD}));
}

TEST_F(UnlockManagerTest, AListenerToAnEquipAlreadyReadsTheNewEquippedId) {
    unlocks.ConfigureSystem(ORANGE, "skins");
    unlocks.UnlockItemWithClientID(GOLD, false);
    // Reads the equipped id from inside the notification. If Equip announced before storing the
    // new id, seen would end as ORANGE.
    struct Reader {
        UnlockManager* unlocks;
        std::string seen;
        void OnEquipped(const std::string&) { seen = unlocks->GetCurrentCosmetic(); }
    } reader{&unlocks, ""};
    const auto handler = UnlockManager::StringDelegate::Bind(&reader, &Reader::OnEquipped);
    UnlockManager::CosmeticEquipped.Subscribe(handler);
    unlocks.Equip(GOLD);
    // The event is static and reader is a local, so the handler has to come off before the test
    // returns.
    UnlockManager::CosmeticEquipped.Unsubscribe(handler);
    EXPECT_EQ(reader.seen, GOLD);
}

TEST_F(UnlockManagerTest, OnlyAnUnlockedIdCanBeEquipped) {
    unlocks.ConfigureSystem(ORANGE, "skins");
    MarkStoreDirty(3);
    const std::string before = PrefsText();
    // GOLD is still locked, so the call is refused as a whole: no new id, no announcement, no
    // save.
    unlocks.Equip(GOLD);
    EXPECT_EQ(unlocks.GetCurrentCosmetic(), ORANGE);
    EXPECT_TRUE(heard.equipped.empty());
    EXPECT_EQ(PrefsText(), before);

    unlocks.UnlockItemWithClientID(GOLD);
    unlocks.Equip(ORANGE);
    EXPECT_EQ(unlocks.GetCurrentCosmetic(), ORANGE);
    EXPECT_EQ(heard.equipped, (Ids{GOLD, ORANGE}));
}

TEST_F(UnlockManagerTest, RemovalsTakeTheFirstOccurrenceAndOnlyTheSeenListWaitsForTheNextSave) {
    unlocks.ConfigureSystem(ORANGE, "skins");
    unlocks.SkipItemWithClientID(GOLD);
    unlocks.SkipItemWithClientID(STRIPES);
    // GOLD goes in twice with STRIPES between, so that the two ends can be told apart. Removing
    // the first GOLD leaves orange, stripes, gold; removing the last would leave orange, gold,
    // stripes.
    unlocks.SkipItemWithClientID(GOLD);

    unlocks.RemoveFromSeenCosmetics(GOLD);
    EXPECT_EQ(unlocks.GetSeenCosmetics(), (Ids{ORANGE, STRIPES, GOLD}));
    EXPECT_EQ(Stored("seen_cosmetics"),
              R"({"savedList":["prisoner_orange","prisoner_gold","prisoner_stripes","prisoner_gold"]})");

    // The save made here writes the seen list as well, which carries the earlier removal into the
    // store.
    unlocks.ClearSkippedItems();
    EXPECT_EQ(unlocks.GetSkippedItems(), Ids{});
    EXPECT_EQ(Stored("skipped_items"), R"({"savedList":[]})");
    EXPECT_EQ(Stored("seen_cosmetics"), R"({"savedList":["prisoner_orange","prisoner_stripes","prisoner_gold"]})");

    unlocks.UnlockItemWithClientID(GOLD, false);
    unlocks.RemoveUnlock(ORANGE);
    unlocks.RemoveUnlock("never_unlocked");
    EXPECT_EQ(unlocks.GetUnlockedItems(), Ids{GOLD});
    EXPECT_EQ(Stored("unlocked_items"), R"({"savedList":["prisoner_gold"]})");
}

TEST_F(UnlockManagerTest, TheEquippedIdIsReadFromTheStoreWithTheDefaultAsFallback) {
    unlocks.ConfigureSystem(ORANGE, "skins");
    // Goes round the manager with an id that was never unlocked. The getter still returns it, so
    // it neither keeps its own copy nor checks the id against the unlocked list.
    Pallix::SetString("current_cosmetic", "written_elsewhere", "skins");
    EXPECT_EQ(unlocks.GetCurrentCosmetic(), "written_elsewhere");

    // Prepares a sub-key with an unlocked list but no equipped id. The getter then falls back to
    // the default STRIPES, not to GOLD, the id in the list.
    Pallix::SetString("unlocked_items", R"({"savedList":["prisoner_gold"]})", "stale");
    UnlockManager stale;
    stale.ConfigureSystem(STRIPES, "stale");
    EXPECT_EQ(stale.GetCurrentCosmetic(), STRIPES) << "no stored equipped id: the default";
}

}  // namespace
}  // namespace cosmetics_test
