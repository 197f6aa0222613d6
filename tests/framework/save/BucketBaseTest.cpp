/*
 * Checks how one bucket moves between its in-memory values and its single preferences entry.
 * Saving wraps the values in a JSON envelope whose data is gzip-compressed Base64 text; loading
 * accepts that or plain JSON, and damaged text leaves an empty bucket plus a copy under a ".bad"
 * key. A dirty flag decides whether a save writes at all. Server data can fill gaps or raise
 * integers, and the key table gives each key a single owner.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <ostream>
#include <string>

#include "SaveTestSupport.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/core/save/Base64.h"
#include "framework/core/save/BucketBase.h"
#include "framework/core/save/Gzip.h"
#include "framework/core/save/JsonSerializer.h"

namespace {

using engine::PlayerPrefs;
using PXCore::SaveData::BucketBase;
using PXCore::SaveData::FixedKeysBucket;
using PXCore::SaveData::KeyBucketDict;
using PXCore::Utils::JsonMap;
using PXCore::Utils::JsonSerializer;
using PXCore::Utils::JsonValue;

// Records what reaches the two hooks and exposes the ignore set, so tests can see that loading and
// server data arrive in the derived class.
class TestBucket final : public FixedKeysBucket<TestBucket> {
public:
    static constexpr std::string_view BUCKET_KEY = "BUCKET_TEST";
    static constexpr std::array<std::string_view, 2> KEYS{"one", "two"};

    void ProcessDataFromDisk() override { ++processed; }
    void HandleBucketServerData(const JsonMap& data) override { serverSeen = data.Size(); }

    int processed = 0;
    std::size_t serverSeen = 0;

    using BucketBase::m_keysToIgnoreOnServerLoad;
};

class BucketBaseTest : public save_test::PrefsFileTest {};

// A decode failure is reported with EXPECT and yields an empty map, because the ASSERT macros can
// only be used in functions that return void.
JsonMap EnvelopeOf(const std::string& stored) {
    const auto decoded = JsonSerializer::Deserialize(stored);
    EXPECT_TRUE(decoded.has_value()) << stored;
    return decoded && decoded->As<JsonMap>() ? *decoded->As<JsonMap>() : JsonMap{};
}

TEST_F(BucketBaseTest, EnvelopeDataDecodesToTheBucketJson) {
    TestBucket bucket;
    bucket.SetValue("one", std::int32_t{1});
    bucket.SetValue("two", std::int32_t{2});
    // "three" is not listed in KEYS, yet the bucket stores it: the key list does not filter
    // SetValue.
    bucket.SetValue("three", std::int32_t{3});
    bucket.SaveToDisk();

    const std::string stored = PlayerPrefs::GetString("BUCKET_TEST");
    // Only the start of the text is compared, with rfind at position 0 as a starts-with test; the
    // payload is checked below by decoding it.
    EXPECT_EQ(stored.rfind(R"({"version":"0.0.1.0", "compressed":true, "data":"H4sI)", 0), 0u) << stored;
    const JsonMap envelope = EnvelopeOf(stored);
    EXPECT_EQ(envelope.Size(), 3u);
    const auto gz = save_test::DecodeBase64ForTest(*envelope.Find("data")->As<std::string>());
    ASSERT_TRUE(gz.has_value());
    EXPECT_EQ(save_test::GunzipForTest(*gz), R"({"one":1, "two":2, "three":3})");
    EXPECT_FALSE(bucket.NeedsSaveToDisk());
}

TEST_F(BucketBaseTest, LoadReadsTheEnvelopeAndThePlainForm) {
    TestBucket writer;
    writer.SetValue("one", 2.5f);
    writer.SetValue("two", "text");
    writer.SaveToDisk();
    TestBucket reader;
    reader.LoadFromDisk();
    EXPECT_EQ(reader.GetData(), writer.GetData());
    EXPECT_EQ(reader.processed, 1);
    EXPECT_FALSE(reader.NeedsSaveToDisk());

    // In the plain form the whole object is the data, so "compressed" stays as an ordinary value
    // and counts towards the size of 2. The earlier "two" is gone, which shows that a load
    // replaces the old values instead of merging.
    PlayerPrefs::SetString("BUCKET_TEST", R"({"one":5, "compressed":false})");
    reader.LoadFromDisk();
    EXPECT_EQ(*reader.GetData().Find("one"), JsonValue(std::int32_t{5}));
    EXPECT_EQ(reader.GetData().Size(), 2u);
}

TEST_F(BucketBaseTest, CleanBucketLeavesItsEntryUntouched) {
    // Deliberately not in the form the writer would produce, so any rewrite shows.
    const std::string original = R"({ "one" : 1 ,"two":"x" })";
    PlayerPrefs::SetString("BUCKET_TEST", original);
    TestBucket bucket;
    bucket.LoadFromDisk();
    bucket.SaveToDisk();
    EXPECT_EQ(PlayerPrefs::GetString("BUCKET_TEST"), original);

    bucket.SetValue("one", std::int32_t{1});  // unchanged value: still dirty
    bucket.SaveToDisk();
    EXPECT_NE(PlayerPrefs::GetString("BUCKET_TEST"), original);
}

struct DamagedCase {
    friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::string stored;
    const char* reason;
};

// The data is pasted in unescaped, so it must not contain quotes or backslashes; the Base64
// alphabet has neither.
std::string EnvelopeWithData(const std::string& data) {
    return R"({"version":"0.0.1.0", "compressed":true, "data":")" + data + "\"}";
}

class DamagedEntry : public BucketBaseTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedEntry, StartsEmptyLogsTheKeyAndKeepsTheText) {
    PlayerPrefs::SetString("BUCKET_TEST", GetParam().stored);
    TestBucket bucket;
    // Present before the load, so an empty bucket afterwards proves that a failed load also
    // discards earlier values.
    bucket.SetValue("one", std::int32_t{9});
    {
        engine::LogCapture capture(true);
        bucket.LoadFromDisk();
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "BUCKET_TEST")) << GetParam().name;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, GetParam().reason)) << GetParam().name;
    }
    EXPECT_TRUE(bucket.GetData().Empty());
    EXPECT_EQ(bucket.processed, 1);
    EXPECT_EQ(PlayerPrefs::GetString("BUCKET_TEST.bad"), GetParam().stored);

    // A normal save after the damage may overwrite only the main entry; the copy has to survive
    // that save and a reopened file.
    bucket.SetValue("two", std::int32_t{2});
    bucket.SaveToDisk();
    ASSERT_TRUE(PlayerPrefs::Save());
    ReopenPrefs();
    EXPECT_EQ(PlayerPrefs::GetString("BUCKET_TEST.bad"), GetParam().stored);
}

// The first five rows each get one check further than the row before: text that does not parse,
// JSON that is an array, a payload with '*' in its Base64, valid Base64 around bytes that are no
// gzip stream, and a sound stream that holds the array [1]. The last row claims compression but
// has no payload.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedEntry,
    ::testing::Values(DamagedCase{"not_json", "{\"one\":1", "not JSON"},
                      DamagedCase{"not_an_object", "[1, 2]", "not a JSON object"},
                      DamagedCase{"bad_base64", EnvelopeWithData("H4sI*not*base64"), "not Base64"},
                      DamagedCase{"gzip_of_garbage", EnvelopeWithData(PXCore::Utils::EncodeBase64("\x1f\x8b garbage")),
                                  "not a gzip stream"},
                      DamagedCase{"payload_not_object",
                                  EnvelopeWithData(PXCore::Utils::EncodeBase64(PXCore::Utils::GzipCompress("[1]"))),
                                  "payload is not a JSON object"},
                      DamagedCase{"no_data", R"({"compressed":true})", "no \"data\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BucketBaseTest, DeleteKeyMarksDirtyOnlyWhenSomethingWasRemoved) {
    TestBucket bucket;
    // Nothing was removed, so the bucket stays clean and a save would leave its entry alone.
    bucket.DeleteKey("one");
    EXPECT_FALSE(bucket.NeedsSaveToDisk());
    bucket.SetValue("one", std::int32_t{1});
    bucket.SaveToDisk();
    bucket.DeleteKey("one");
    EXPECT_TRUE(bucket.NeedsSaveToDisk());
    // Starts as true, so the false checked below must have been written by GetValue.
    bool hasKey = true;
    EXPECT_EQ(bucket.GetValue("one", JsonValue(std::int32_t{-1}), hasKey), JsonValue(std::int32_t{-1}));
    EXPECT_FALSE(hasKey);
}

TEST_F(BucketBaseTest, UnwritableValuesFallBackToPlainJsonOrLeaveTheEntry) {
    TestBucket bucket;
    PlayerPrefs::SetString("BUCKET_TEST", "previous");
    bucket.GetData().Set("one", 1e300);  // beyond what the reader takes back
    // Marks the bucket dirty, so the save really tries to write. One unwritable value holds back
    // the whole bucket: "two" is not saved either, and the previous entry stays.
    bucket.SetValue("two", std::int32_t{2});
    engine::LogCapture capture(true);
    bucket.SaveToDisk();
    EXPECT_EQ(PlayerPrefs::GetString("BUCKET_TEST"), "previous");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "BUCKET_TEST"));
}

TEST_F(BucketBaseTest, ServerDataAddsOnlyMissingKeysThatAreNotIgnored) {
    TestBucket bucket;
    bucket.SetValue("one", std::int32_t{1});
    bucket.m_keysToIgnoreOnServerLoad.insert("ignored");
    bucket.HandleServerData(R"({"one":100, "two":2, "ignored":3})");
    EXPECT_EQ(*bucket.GetData().Find("one"), JsonValue(std::int32_t{1}));
    EXPECT_EQ(*bucket.GetData().Find("two"), JsonValue(std::int32_t{2}));
    EXPECT_FALSE(bucket.GetData().Contains("ignored"));
    // The hook gets all three server entries, including the one already held locally and the
    // ignored one.
    EXPECT_EQ(bucket.serverSeen, 3u);

    engine::LogCapture capture(true);
    bucket.HandleServerData("not json");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "BUCKET_TEST"));
}

TEST_F(BucketBaseTest, CompareKeysGreaterTakesOnlyALargerServerInteger) {
    TestBucket bucket;
    bucket.SetValue("best_level", std::int32_t{5});
    bucket.SetValue("name", "x");
    JsonMap server;
    server.Set("best_level", std::int32_t{7});
    server.Set("best", std::int32_t{9});
    server.Set("name", std::int32_t{9});
    // Key and sub-key are joined to "best_level": server 7 beats local 5, so 7 is taken.
    bucket.CompareKeysGreater(server, "best", "_level");
    // The local value is text, so the server's 9 is not compared with it and "x" stays.
    bucket.CompareKeysGreater(server, "name");
    bucket.CompareKeysGreater(server, "best");  // absent locally: nothing to compare
    EXPECT_EQ(*bucket.GetData().Find("best_level"), JsonValue(std::int32_t{7}));
    EXPECT_EQ(*bucket.GetData().Find("name"), JsonValue("x"));
    EXPECT_FALSE(bucket.GetData().Contains("best"));

    // 6 is below the 7 taken before, so the local value is kept.
    server.Set("best_level", std::int32_t{6});
    bucket.CompareKeysGreater(server, "best_level");
    EXPECT_EQ(*bucket.GetData().Find("best_level"), JsonValue(std::int32_t{7}));
}

// Both buckets list the same KEYS, so the second registration clashes on "one" first. The error
// has to name that key, and the table must still point to the first owner.
TEST(KeyBucketDict, ASecondOwnerOfAKeyIsAConfigurationError) {
    TestBucket first;
    TestBucket second;
    KeyBucketDict table;
    first.AddKeys(table);
    try {
        second.AddKeys(table);
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"one\""), std::string::npos) << error.what();
    }
    EXPECT_EQ(table.Find("one"), &first);
}

}  // namespace
