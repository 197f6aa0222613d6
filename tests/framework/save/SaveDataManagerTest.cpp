/*
 * Exercises the store that maps keys to buckets and buckets to preferences entries, from
 * registration through typed access to saving and reloading. A setter finds the owning bucket by
 * key, appends the sub-key to form the stored name and marks that bucket dirty; Save then writes
 * the dirty buckets and the preferences file. Several tests reload with Restart, because a value
 * can change its kind on the way through JSON. Unowned keys read as defaults but refuse changes,
 * and a bucket that fails to load leaves the others usable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/core/save/FrameworkBuckets.h"
#include "framework/core/save/JsonSerializer.h"
#include "framework/core/save/ProjectBuckets.h"
#include "framework/core/save/ProjectSaveDataInterface.h"
#include "framework/core/save/SaveDataManager.h"

namespace {

using engine::PlayerPrefs;
using PXCore::SaveData::BucketBase;
using PXCore::SaveData::FixedKeysBucket;
using PXCore::SaveData::ProjectSaveDataInterface;
using PXCore::SaveData::SaveDataInterface;
using PXCore::SaveData::SaveDataManager;
using PXCore::Utils::JsonMap;
using PXCore::Utils::JsonValue;

class SaveDataManagerTest : public save_test::PrefsFileTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because Initialise loads the buckets from the preferences.
        PrefsFileTest::SetUp();
        Start();
    }

    // A new launch: the preferences file read again and a fresh store loaded from it.
    void Restart() {
        ReopenPrefs();
        Start();
    }

    void Start() {
        // The old store is destroyed before the new one loads, so no values carry over in memory
        // from one launch to the next.
        m_store = std::make_unique<SaveDataManager>();
        m_store->Initialise(&m_project);
    }

    SaveDataManager& store() { return *m_store; }

    // The bucket's values as they were last written to the preferences store.
    static JsonMap StoredValues(std::string_view bucketKey) {
        // Reads past the live store, so a test sees the kind a value has in the stored text and
        // not the one kept in memory.
        return BucketBase::BuildDecompressedData(PlayerPrefs::GetString(bucketKey));
    }

private:
    // Declared before m_store, so it is destroyed after the store that was given its address.
    ProjectSaveDataInterface m_project;
    std::unique_ptr<SaveDataManager> m_store;
};

TEST_F(SaveDataManagerTest, BucketsAndKeysFollowTheRegistrationTable) {
    // The five framework buckets come first, then the two of the project.
    const std::vector<std::string> expected = {"BUCKET_DEVICE",  "BUCKET_USE_STATS",      "BUCKET_DEBUG",
                                               "Audio",          "BUCKET_HAPTIC_MANAGER", "BUCKET_GAMEPLAYSUBMODULE",
                                               "BUCKET_GAMEPLAY"};
    std::vector<std::string> actual;
    for (const auto& bucket : store().GetBuckets()) {
        actual.push_back(bucket->GetBucketKey());
    }
    EXPECT_EQ(actual, expected);

    // Dereferences the bucket, so it works only for registered keys; the two unowned names below
    // are compared with null directly.
    const auto ownedBy = [&](std::string_view key) { return store().GetBucketForKey(key)->GetBucketKey(); };
    EXPECT_EQ(ownedBy("vendor_id"), "BUCKET_DEVICE");
    EXPECT_EQ(ownedBy("original_install_version"), "BUCKET_USE_STATS");
    EXPECT_EQ(ownedBy("SFX_ENABLED"), "Audio");
    EXPECT_EQ(ownedBy("haptic_enabled"), "BUCKET_HAPTIC_MANAGER");
    EXPECT_EQ(ownedBy("progress_manager_level"), "BUCKET_GAMEPLAYSUBMODULE");
    EXPECT_EQ(ownedBy("upgrade_afford_cost"), "BUCKET_GAMEPLAYSUBMODULE");
    EXPECT_EQ(ownedBy("sample_ley"), "BUCKET_GAMEPLAY");
    EXPECT_EQ(store().GetBucketForKey("Audio"), nullptr);  // bucket keys are not value keys
    EXPECT_EQ(store().GetBucketForKey("nobody_owns_this"), nullptr);
}

TEST_F(SaveDataManagerTest, BoolIsStoredAsIntegerOneOrZero) {
    store().SetBool("haptic_enabled", "", true);
    EXPECT_EQ(store().GetInt("haptic_enabled", "", 0), 1);
    store().SetBool("haptic_enabled", "", false);
    // The default of 7 shows that the 0 was really stored and not supplied as a fallback.
    EXPECT_EQ(store().GetInt("haptic_enabled", "", 7), 0);
    EXPECT_FALSE(store().GetBool("haptic_enabled", "", true));
    // A present value decides even when it is neither 0 nor 1: 2 reads as false although the
    // default is true.
    store().SetInt("haptic_enabled", "", 2);
    EXPECT_FALSE(store().GetBool("haptic_enabled", "", true));  // only 1 is true
    EXPECT_TRUE(store().GetBool("MUSIC_ENABLED", "", true));    // absent: the default
}

TEST_F(SaveDataManagerTest, WholeFloatComesBackAsIntegerAndStillReadsAsFloat) {
    // Saved as "1", because the writer drops the decimals of a whole float, so the reader returns
    // a 32-bit integer. GetInt then accepts the entry and GetFloat converts it. 0.5 stays a float,
    // and GetInt throws for it.
    store().SetFloat("progress_reward_current_progress", "client", 1.0f);
    store().SetFloat("progress_reward_current_progress", "half", 0.5f);
    ASSERT_TRUE(store().Save());
    Restart();
    const JsonMap stored = StoredValues("BUCKET_GAMEPLAYSUBMODULE");
    EXPECT_EQ(*stored.Find("progress_reward_current_progressclient"), JsonValue(std::int32_t{1}));
    EXPECT_EQ(store().GetInt("progress_reward_current_progress", "client"), 1);
    EXPECT_EQ(store().GetFloat("progress_reward_current_progress", "client"), 1.0f);
    EXPECT_EQ(store().GetFloat("progress_reward_current_progress", "half"), 0.5f);
    EXPECT_THROW(store().GetInt("progress_reward_current_progress", "half"), std::logic_error);
}

TEST_F(SaveDataManagerTest, LongBeyondThirtyTwoBitsSurvivesSaveAndLoad) {
    const std::int64_t large = std::int64_t{1} << 40;
    // 2^40 is stored as the text "1099511627776", not as a JSON number, and is turned back into a
    // number on reading.
    store().SetLong("simple_bank_money", "", large);
    store().SetLong("stats_install_time", "", std::numeric_limits<std::int64_t>::min());
    ASSERT_TRUE(store().Save());
    Restart();
    EXPECT_EQ(store().GetLong("simple_bank_money", ""), large);
    EXPECT_EQ(store().GetLong("stats_install_time", ""), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(*StoredValues("BUCKET_GAMEPLAYSUBMODULE").Find("simple_bank_money"), JsonValue("1099511627776"));

    // Three ways of having no usable long: text that is not a number gives 0 and ignores the
    // default of 5, a value that is not text gives the default, and so does an absent key.
    store().SetString("simple_bank_money", "", "not a number");
    EXPECT_EQ(store().GetLong("simple_bank_money", "", 5), 0);
    store().SetInt("simple_bank_money", "", 3);
    EXPECT_EQ(store().GetLong("simple_bank_money", "", 5), 5);  // only text is read as a long
    EXPECT_EQ(store().GetLong("current_xp", "", 11), 11);
}

TEST_F(SaveDataManagerTest, IntegersAtBothEndsOfTheRangeSurviveARelaunch) {
    // The smallest is written with eleven characters and read back as a 64-bit integer.
    store().SetInt("current_xp", "", std::numeric_limits<std::int32_t>::min());
    store().SetInt("current_level", "", std::numeric_limits<std::int32_t>::max());
    ASSERT_TRUE(store().Save());
    Restart();
    EXPECT_EQ(store().GetInt("current_xp", ""), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store().GetInt("current_level", ""), std::numeric_limits<std::int32_t>::max());

    // Widened before the subtraction, so the result is -2147483649 and not an overflow. GetInt
    // takes a 64-bit value only when it fits into 32 bits.
    store().SetValue("current_xp", "", JsonValue(std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1));
    EXPECT_THROW(store().GetInt("current_xp", ""), std::logic_error) << "beyond 32 bits is still another kind";
}

TEST_F(SaveDataManagerTest, SubKeyIsPlainConcatenation) {
    // Stored as "best_scorelevel3", while the owning bucket is looked up by "best_score" alone.
    store().SetInt("best_score", "level3", 40);
    EXPECT_EQ(store().GetInt("best_score", "level3"), 40);
    EXPECT_TRUE(store().GetBucketForKey("best_score")->GetData().Contains("best_scorelevel3"));
    // "best_scorelevel3" is not itself a registered key, so it cannot be reached without the split.
    EXPECT_EQ(store().GetInt("best_scorelevel3", "", -1), -1);
    // The bare key and the one with "level" are prefixes of the first name, yet the entries stay
    // separate, because a lookup matches the whole joined name.
    store().SetInt("best_score", "", 5);
    store().SetInt("best_score", "level", 6);
    EXPECT_EQ(store().GetInt("best_score", "level3"), 40);
    EXPECT_EQ(store().GetInt("best_score", ""), 5);
}

TEST_F(SaveDataManagerTest, MissingEntryFallsBackToTheBarePreferencesKey) {
    PlayerPrefs::SetInt("upgrade_manager_upgrade", 12);
    PlayerPrefs::SetFloat("progress_reward_current_progress", 0.75f);
    PlayerPrefs::SetString("current_cosmetic", "hat");
    // The fallback ignores the sub-key: "speed" has no entry of its own, so the 12 under the plain
    // preferences key is returned for it.
    EXPECT_EQ(store().GetInt("upgrade_manager_upgrade", "speed"), 12);
    EXPECT_EQ(store().GetFloat("progress_reward_current_progress", "client"), 0.75f);
    EXPECT_EQ(store().GetString("current_cosmetic", "", "none"), "hat");
    EXPECT_EQ(store().GetInt("current_cosmetic", "", 4), 4);  // the legacy entry is text, not an integer

    // Once the bucket holds a value, it takes precedence over the 12 that is still in the
    // preferences.
    store().SetInt("upgrade_manager_upgrade", "speed", 3);
    EXPECT_EQ(store().GetInt("upgrade_manager_upgrade", "speed"), 3);
}

TEST_F(SaveDataManagerTest, ReadingAPresentValueAsAnotherKindIsAnError) {
    store().SetString("current_cosmetic", "", "hat");
    store().SetInt("current_xp", "", 3);
    // Caught by hand to check that the message names the key. A default covers only missing
    // entries; here the entry exists as text, and returning 0 would hide the mistake.
    try {
        store().GetInt("current_cosmetic", "", 0);
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("current_cosmetic"), std::string::npos);
    }
    EXPECT_THROW(store().GetFloat("current_cosmetic", "", 0), std::logic_error);
    EXPECT_THROW(store().GetString("current_xp", "", ""), std::logic_error);
    // GetFloat does take an integer, since whole floats come back from disk in that form.
    EXPECT_EQ(store().GetFloat("current_xp", ""), 3.0f);
}

TEST_F(SaveDataManagerTest, UnownedKeyReadsTheDefaultAndRefusesChanges) {
    ASSERT_TRUE(store().Save());
    // Taken after a first save, so the comparison at the end shows that refused writes and a save
    // with clean buckets change nothing in the file.
    const std::string before = save_test::ReadFile(dir() / "prefs.json");
    EXPECT_EQ(store().GetInt("unowned", "", 8), 8);
    EXPECT_EQ(store().GetString("unowned", "", "d"), "d");
    try {
        store().SetInt("unowned", "sub", 1);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("\"unowned\""), std::string::npos) << error.what();
    }
    EXPECT_THROW(store().SetString("unowned", "", "x"), std::out_of_range);
    EXPECT_THROW(store().DeleteKey("unowned", ""), std::out_of_range);
    for (const auto& bucket : store().GetBuckets()) {
        EXPECT_FALSE(bucket->NeedsSaveToDisk()) << bucket->GetBucketKey();
        // Looks for the full joined name, in case a bucket took the value before the refusal.
        EXPECT_FALSE(bucket->GetData().Contains("unownedsub"));
    }
    ASSERT_TRUE(store().Save());
    EXPECT_EQ(save_test::ReadFile(dir() / "prefs.json"), before);
}

TEST_F(SaveDataManagerTest, NonFiniteFloatIsRefused) {
    EXPECT_THROW(store().SetFloat("current_xp", "", std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(store().SetFloat("current_xp", "", -std::numeric_limits<float>::infinity()), std::invalid_argument);
    // The value is refused before the bucket is marked, so a failed call does not cause a rewrite
    // later.
    EXPECT_FALSE(store().GetBucketForKey("current_xp")->NeedsSaveToDisk());
}

TEST_F(SaveDataManagerTest, OnlyDirtyBucketsAreRewritten) {
    store().SetInt("current_xp", "", 1);
    store().SetString("vendor_id", "", "device");
    ASSERT_TRUE(store().Save());
    Restart();
    // Taken after the restart, when the buckets are clean. The change to current_xp belongs to
    // another bucket, so this text has to stay the same.
    const std::string deviceBefore = PlayerPrefs::GetString("BUCKET_DEVICE");
    store().SetInt("current_xp", "", 2);
    ASSERT_TRUE(store().Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("BUCKET_DEVICE"), deviceBefore);
    EXPECT_EQ(store().GetInt("current_xp", ""), 2);
    EXPECT_EQ(store().GetString("vendor_id", "", ""), "device");
    EXPECT_FALSE(PlayerPrefs::HasKey("BUCKET_DEBUG"));  // never written, never stored
}

TEST_F(SaveDataManagerTest, PauseAndQuitSaveResumeDoesNot) {
    store().SetInt("current_level", "", 4);
    // false means resume. The preferences are then reopened without a new store, so the 4 stays
    // unsaved in memory and the pause below can still write it.
    store().DoOnApplicationPause(false);
    ReopenPrefs();
    EXPECT_FALSE(PlayerPrefs::HasKey("BUCKET_GAMEPLAYSUBMODULE"));
    store().DoOnApplicationPause(true);
    Restart();
    EXPECT_EQ(store().GetInt("current_level", ""), 4);
    store().SetInt("current_level", "", 5);
    store().DoOnApplicationQuit();
    Restart();
    EXPECT_EQ(store().GetInt("current_level", ""), 5);
}

TEST_F(SaveDataManagerTest, DeleteKeyAndDeleteAllThenSaveWriteEmptyEnvelopes) {
    store().SetInt("current_xp", "", 1);
    store().SetInt("best_score", "a", 2);
    // Only the joined entry goes; "best_score" itself stays registered, so reading the sub-key
    // again gives the default.
    store().DeleteKey("best_score", "a");
    EXPECT_EQ(store().GetInt("best_score", "a", -1), -1);
    ASSERT_TRUE(store().Save());

    // Removes the stored entries at once and leaves the buckets due for writing, even those that
    // were never changed, so the next save stores an empty envelope for each of the seven.
    store().DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("BUCKET_GAMEPLAYSUBMODULE"));
    ASSERT_TRUE(store().Save());
    Restart();
    for (const auto& bucket : store().GetBuckets()) {
        const std::string key = bucket->GetBucketKey();
        EXPECT_TRUE(StoredValues(key).Empty()) << key;
        EXPECT_EQ(PlayerPrefs::GetString(key).rfind(R"({"version":"0.0.1.0", "compressed":true, "data":"H4sI)", 0), 0u)
            << key;
    }
    EXPECT_EQ(store().GetInt("current_xp", "", -1), -1);
}

TEST_F(SaveDataManagerTest, ListsAndDictionariesUseTheCompactRecordForm) {
    store().SetList<std::string>("unlocked_items", "", {"hat", "cape \"red\""});
    // There are no spaces after commas and colons, unlike in the bucket's own JSON: the record is
    // a string value inside the bucket, with a format of its own.
    EXPECT_EQ(store().GetString("unlocked_items", "", ""), R"({"savedList":["hat","cape \"red\""]})");
    store().SetDictionary<std::string, std::int32_t>("upgrade_purchased", "", {{"b", 2}, {"a", 1}});
    // Two parallel arrays matched by position. The keys come in std::map order, so "a" is first
    // although "b" was given first.
    EXPECT_EQ(store().GetString("upgrade_purchased", "", ""), R"({"key":["a","b"],"value":[1,2]})");
    // 0.1f has no exact decimal form, so comparing it after the restart checks that the record
    // text keeps enough digits.
    store().SetList<float>("seen_cosmetics", "f", {0.5f, 0.1f});
    store().SetList<bool>("seen_cosmetics", "b", {true, false});
    store().SetList<std::int64_t>("seen_cosmetics", "l", {std::int64_t{1} << 50});
    ASSERT_TRUE(store().Save());
    Restart();
    EXPECT_EQ(store().GetList<std::string>("unlocked_items", ""), (std::vector<std::string>{"hat", "cape \"red\""}));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((store().GetDictionary<std::string, std::int32_t>("upgrade_purchased", "")),
              (std::map<std::string, std::int32_t>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(store().GetList<float>("seen_cosmetics", "f"), (std::vector<float>{0.5f, 0.1f}));
    EXPECT_EQ(store().GetList<bool>("seen_cosmetics", "b"), (std::vector<bool>{true, false}));
    EXPECT_EQ(store().GetList<std::int64_t>("seen_cosmetics", "l"), (std::vector<std::int64_t>{std::int64_t{1} << 50}));
}

TEST_F(SaveDataManagerTest, UnreadableListsAreEmptyAndFailedWritesStoreNothing) {
    // In order: not JSON, no savedList, one element of the wrong kind, a number in place of the
    // array, and 3000000000, which exceeds the 32-bit maximum of 2147483647. A single bad element
    // empties the whole list instead of being skipped.
    const std::pair<const char*, const char*> unreadable[] = {{"a", "not json"},
                                                              {"b", R"({"other":[]})"},
                                                              {"c", R"({"savedList":[1, "x"]})"},
                                                              {"d", R"({"savedList":4})"},
                                                              {"e", R"({"savedList":[3000000000]})"}};
    for (const auto& [subKey, text] : unreadable) {
        store().SetString("skipped_items", subKey, text);
        // A new capture for each row, so the count below covers a single read.
        engine::LogCapture reading(true);
        EXPECT_TRUE(store().GetList<std::int32_t>("skipped_items", subKey).empty()) << text;
        // Said once, naming the stored key.
        EXPECT_EQ(reading.Count(engine::LogLevel::Warning), 1u) << text;
        EXPECT_TRUE(reading.Contains(engine::LogLevel::Warning, "\"skipped_items" + std::string(subKey) + "\""))
            << text;
    }
    // Damaged text nested far beyond any record fails the read instead of exhausting the stack.
    const std::string deep = R"({"savedList":[)" + std::string(200000, '[') + std::string(200000, ']') + "]}";
    store().SetString("skipped_items", "deep", deep);
    EXPECT_TRUE(store().GetList<std::int32_t>("skipped_items", "deep").empty());
    // A present integer gives an empty list here, where GetString would throw for the same entry.
    store().SetInt("skipped_items", "int", 3);
    EXPECT_TRUE(store().GetList<std::string>("skipped_items", "int").empty());
    EXPECT_TRUE(store().GetList<std::string>("skipped_items", "absent").empty());
    EXPECT_TRUE(store().GetList<std::string>("unowned", "").empty());

    // Arrays of unequal length and a repeated key are both refused as a whole, so no half-filled
    // map is returned.
    for (const char* text : {R"({"key":["a","b"],"value":[1]})", R"({"key":["a","a"],"value":[1,2]})"}) {
        store().SetString("upgrade_unafford_cost", "", text);
        engine::LogCapture reading(true);
        EXPECT_TRUE((store().GetDictionary<std::string, std::int32_t>("upgrade_unafford_cost", "")).empty()) << text;
        EXPECT_EQ(reading.Count(engine::LogLevel::Warning), 1u) << text;
    }

    // List writes log a warning where SetString throws: an unowned key, an infinite number and
    // text that is not UTF-8 give one warning each, and no entry is created.
    engine::LogCapture capture(true);
    store().SetList<std::string>("unowned", "", {"x"});
    store().SetList<float>("seen_cosmetics", "", {std::numeric_limits<float>::infinity()});
    store().SetList<std::string>("seen_cosmetics", "", {"\xff not utf-8"});
    EXPECT_FALSE(store().GetBucketForKey("seen_cosmetics")->GetData().Contains("seen_cosmetics"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3u);
}

class DuplicateKeyProject final : public SaveDataInterface {
public:
    // The first key is new and the second already belongs to the haptic bucket of the framework,
    // so registration gets past one key before it fails.
    class Clash final : public FixedKeysBucket<Clash> {
    public:
        static constexpr std::string_view BUCKET_KEY = "BUCKET_CLASH";
        static constexpr std::array<std::string_view, 2> KEYS{"fresh_key", "haptic_enabled"};
    };
    void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& buckets) override {
        buckets.push_back(std::make_unique<Clash>());
    }
};

TEST_F(SaveDataManagerTest, DuplicateKeyStopsStartUpNamingTheKey) {
    DuplicateKeyProject project;
    SaveDataManager manager;
    try {
        manager.Initialise(&project);
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"haptic_enabled\""), std::string::npos) << error.what();
    }
}

// Shares the storage key of the framework's audio bucket but owns a different value key, so a test
// can tell the two apart by the keys they answer to.
class ReplacementAudio final : public FixedKeysBucket<ReplacementAudio> {
public:
    static constexpr std::string_view BUCKET_KEY = "Audio";
    static constexpr std::array<std::string_view, 1> KEYS{"MASTER_VOLUME"};
};

TEST_F(SaveDataManagerTest, AddBucketReplacesOnlyWhenAllowed) {
    BucketBase* original = store().GetBucketByStorageKey("Audio");
    // Without the flag, the bucket already registered under the storage key wins: the new one is
    // not taken in and the original stays.
    store().AddBucket(std::make_unique<ReplacementAudio>());
    EXPECT_EQ(store().GetBucketByStorageKey("Audio"), original);
    EXPECT_EQ(store().GetBuckets().size(), 7u);

    // With the flag, the old bucket leaves together with its key registrations. The count stays at
    // 7, but the order changes.
    store().AddBucket(std::make_unique<ReplacementAudio>(), true);
    BucketBase* replacement = store().GetBucketByStorageKey("Audio");
    EXPECT_NE(replacement, original);
    EXPECT_EQ(store().GetBuckets().size(), 7u);
    EXPECT_EQ(store().GetBuckets().back().get(), replacement);   // appended at the end
    EXPECT_EQ(store().GetBucketForKey("SFX_ENABLED"), nullptr);  // the old bucket's keys left with it
    EXPECT_THROW(store().SetBool("SFX_ENABLED", "", true), std::out_of_range);
    // The replacement's own key is registered by the same call, so it can be written straight
    // away.
    store().SetFloat("MASTER_VOLUME", "", 0.5f);
    EXPECT_EQ(store().GetBucketForKey("MASTER_VOLUME"), replacement);
}

TEST_F(SaveDataManagerTest, WithoutAProjectOnlyTheFrameworkBucketsExist) {
    SaveDataManager manager;
    // A null project is allowed: its two buckets are missing, the legacy key comes back uncut and
    // no server transfer is wanted. The project's keys then behave like unowned ones and read as
    // their defaults.
    manager.Initialise(nullptr);
    EXPECT_EQ(manager.GetBuckets().size(), 5u);
    EXPECT_EQ(manager.GetBucketForKey("progress_manager_level"), nullptr);
    EXPECT_EQ(manager.GetInt("progress_manager_level", "", 3), 3);
    EXPECT_EQ(manager.CutLegacyKey("best_scorelevel3"), "best_scorelevel3");
    EXPECT_FALSE(manager.WantsServerTransfer());
}

TEST_F(SaveDataManagerTest, DamagedBucketDoesNotStopTheOthersLoading) {
    store().SetInt("current_xp", "", 5);
    store().SetString("vendor_id", "", "id");
    ASSERT_TRUE(store().Save());
    // Placed directly in the preferences and saved there, bypassing the store, so the next launch
    // finds text that is not JSON.
    PlayerPrefs::SetString("BUCKET_DEVICE", "{broken");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Installed before Restart, because the error is logged while the buckets load.
    engine::LogCapture capture(true);
    Restart();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "BUCKET_DEVICE"));
    // The damaged bucket starts empty, so vendor_id falls back to its default, while current_xp
    // lives in another bucket and is still 5.
    EXPECT_EQ(store().GetString("vendor_id", "", "none"), "none");
    EXPECT_EQ(store().GetInt("current_xp", ""), 5);
    EXPECT_EQ(PlayerPrefs::GetString("BUCKET_DEVICE.bad"), "{broken");
}

}  // namespace
