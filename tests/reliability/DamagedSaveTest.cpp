/*
 * Writes a damaged or unusual save into a fresh data folder, plays one level with the real program
 * and checks the log, the exit code and what is stored afterwards. The damage goes from the
 * outside in: the whole preferences file, something that is no regular file, one bucket entry
 * inside a sound file, one value of the wrong kind inside a sound bucket, and a level number at
 * the edge of its range. Most tests then start the program again over the same folder, to show
 * that progress was saved and whether the complaint comes back.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsCodec.h"
#include "framework/core/save/Base64.h"
#include "framework/core/save/BucketBase.h"
#include "framework/core/save/Gzip.h"
#include "framework/core/save/JsonSerializer.h"
#include "reliability/ReliabilitySupport.h"

using nlohmann::json;
using reliability::ProgramRun;
using reliability::RunCellbreak;

namespace {

// The key of the bucket that holds the level number. It is part of the stored format, so the tests
// look for exactly this text in the file and in the log.
constexpr const char* PROGRESS_BUCKET = "BUCKET_GAMEPLAYSUBMODULE";

// Marks the payload as compressed whatever it holds, so a row can pass plain bytes and get an
// envelope that is sound on the outside and wrong inside. Keys are written in alphabetical order,
// so the text starts with "compressed", then "data", then "version".
std::string Envelope(const std::string& payload) {
    return json({{"version", "0.0.1.0"}, {"compressed", true}, {"data", PXCore::Utils::EncodeBase64(payload)}}).dump();
}
std::string Gzipped(const std::string& text) { return PXCore::Utils::GzipCompress(text); }
// The bucket text goes in as a JSON string and not as nested JSON, so its quotes are escaped in
// the file. The empty sections are spelled json::object() because a bare {} would be written as
// null.
std::string PrefsWithBucket(const std::string& bucketKey, const std::string& bucketText) {
    return json({{"strings", {{bucketKey, bucketText}}}, {"ints", json::object()}, {"floats", json::object()}}).dump();
}
// The same bytes on every run. The step of 37 shares no factor with 256, so the first 256 bytes
// take each value once, zero and quotes included: 200, 237, 18 and so on. The first byte lies
// outside ASCII, which is why the expected log line shows it as '?'.
std::string BinaryJunk() {
    std::string junk;
    for (int i = 0; i < 700; ++i) junk += static_cast<char>((200 + i * 37) % 256);
    return junk;
}

std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    // Looks at names only and opens nothing, so it also works when the file set aside is a pipe or
    // a link to a device. The rfind from position 0 is a starts-with test; what follows "bad-" is
    // left open.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.json.bad-", 0) == 0) found.push_back(entry.path());
    return found;
}

// Runs the file through the game's own decoder first, because text can be valid JSON and still be
// refused as preferences. That check is an EXPECT since the ASSERT macros cannot be used in a
// function that returns a value.
json StoredPrefs(const std::filesystem::path& dir) {
    const engine::prefs::DecodedPrefs decoded = engine::prefs::DecodePrefs(reliability::ReadFile(dir / "prefs.json"));
    EXPECT_EQ(decoded.error, "") << "the game left a prefs.json it cannot read itself";
    return json::parse(reliability::ReadFile(dir / "prefs.json"));
}

// Starts the game over the data dir and lets it play the first level along its route.
ProgramRun PlayOneLevel(const std::filesystem::path& dataDir) {
    return RunCellbreak("--headless --autoplay --levels 1 --data-dir " + dataDir.string());
}

// ---------------------------------------------------------------------------------------------
// A damaged preferences file is moved aside whole and the game starts from nothing.

struct DamagedFile {
    // The text is written byte for byte as the preferences file. The reason must match what the
    // log puts in brackets, including the JSON library's own wording and column numbers, so a
    // change of that library may require new texts here.
    const char* name;
    std::string text;
    std::string reason;  // what the log line says is wrong with it, in printable characters only
};
void PrintTo(const DamagedFile& row, std::ostream* out) { *out << row.name; }

class DamagedPreferencesFileTest : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedPreferencesFileTest, IsSetAsideAndTheGameStartsFreshAndPlays) {
    reliability::ScratchDir scratch("damaged-prefs");
    const auto dataDir = scratch.path() / "data";
    const auto prefsFile = dataDir / "prefs.json";
    reliability::WriteFile(prefsFile, GetParam().text);

    const ProgramRun run = PlayOneLevel(dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level 0: complete in "), std::string::npos) << run.output;
    // Stops after ".bad-" because the rest of the new name is not known beforehand. The search
    // therefore matches the beginning of the message and not a whole line.
    const std::string logged = "[error] PlayerPrefs: " + prefsFile.string() + " is damaged (" + GetParam().reason +
                               "); moved it to " + prefsFile.string() + ".bad-";
    EXPECT_NE(run.output.find(logged), std::string::npos) << "expected: " << logged << "\n" << run.output;
    EXPECT_NE(reliability::ReadFile(dataDir / "cellbreak.log").find(logged), std::string::npos);

    const auto setAside = SetAsideFiles(dataDir);
    // Has to be an ASSERT: front() on an empty list is undefined, so the test must not go on
    // without a file.
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(reliability::ReadFile(setAside.front()), GetParam().text) << "the damaged bytes are kept as they were";
    EXPECT_EQ(StoredPrefs(dataDir)["strings"].count(PROGRESS_BUCKET), 1u) << "progress saved in a fresh file";

    // The next start reads the fresh file, finds nothing to set aside and goes on from level 1.
    const ProgramRun next = PlayOneLevel(dataDir);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    // Reaching level 1 proves that the progress written by the first run was read back; a lost
    // save would start at level 0 again.
    EXPECT_NE(next.output.find("level 1: complete in "), std::string::npos) << next.output;
    EXPECT_EQ(next.output.find("[error]"), std::string::npos) << next.output;
    // Still one file, the one from the first run, so the fresh store was accepted as it stood.
    EXPECT_EQ(SetAsideFiles(dataDir).size(), 1u);
}

// A sound store, used only to be cut in half. The first half is 94 characters and ends right after
// the opening quote of "data", so the parser runs out of input at column 95. A change to the
// bucket name, the envelope or the compressed size moves that cut and the expected message with
// it.
const std::string VALID_PREFS = PrefsWithBucket(PROGRESS_BUCKET, Envelope(Gzipped(R"({"progress_manager_level":3})")));

// The number rows each fail at a different point. 4294967296 is 2 to the power 32, an integer too
// wide for 32 bits. The 30-digit number does not fit 64 bits either, so the JSON library reads it
// as floating point and it is "not an integer". 1e300 fits a double but not a float, while 1e999
// overflows the double and already fails in the parser.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPreferencesFileTest,
    ::testing::Values(
        DamagedFile{"Empty", "",
                    "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 1: syntax error "
                    "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        DamagedFile{"Truncated", VALID_PREFS.substr(0, VALID_PREFS.size() / 2),
                    "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 95: syntax error "
                    "while parsing value - invalid string: missing closing quote; last read: "
                    "'\"{\\\"compressed\\\":true,\\\"data\\\":\\\"'"},
        DamagedFile{"NotJson", "progress: level 3",
                    "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 1: syntax error "
                    "while parsing value - invalid literal; last read: 'p'"},
        DamagedFile{"BinaryJunk", BinaryJunk(),
                    "not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 1: syntax error "
                    "while parsing value - invalid literal; last read: '?'"},
        DamagedFile{"TopLevelList", R"([{"strings":{}}])", "the top level is not a JSON object"},
        DamagedFile{"SectionNotAnObject", R"({"ints":[1,2,3]})", R"("ints" is not a JSON object)"},
        DamagedFile{"StringWhereAnIntBelongs", R"({"ints":{"best":"9"}})", R"("ints" entry "best" is not an integer)"},
        DamagedFile{"IntBeyond32Bits", R"({"ints":{"best":4294967296}})",
                    R"("ints" entry "best" is outside the 32-bit integer range)"},
        DamagedFile{"IntBeyond64Bits", R"({"ints":{"best":123456789012345678901234567890}})",
                    R"("ints" entry "best" is not an integer)"},
        DamagedFile{"FloatBeyondFloat", R"({"floats":{"volume":1e300}})",
                    R"("floats" entry "volume" is outside the float range)"},
        DamagedFile{"FloatBeyondDouble", R"({"floats":{"volume":1e999}})",
                    "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        DamagedFile{"KeyInTwoSections", R"({"ints":{"k":1},"floats":{"k":1.5}})",
                    R"(key "k" is in both "ints" and "floats")"},
        DamagedFile{"AnotherProgramsJson", R"({"window":{"width":800},"recent":["notes.txt"]})",
                    R"(it has none of the sections "strings", "ints" and "floats")"},
        DamagedFile{"EmptyObject", "{}", R"(it has none of the sections "strings", "ints" and "floats")"}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// What stands under the store's name but cannot be a store is never read: a named pipe would hang
// the start, a link to an endless device would be read until memory ran out, a store larger than
// any real one would not fit. Each is moved aside as damaged and the game plays.

struct NoStore {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Each
    // one gets the full path and creates the entry itself, since not all of these can be written
    // as text.
    void (*make)(const std::filesystem::path& prefsFile);
    std::string reason;
};
void PrintTo(const NoStore& row, std::ostream* out) { *out << row.name; }

class NoStoreTest : public ::testing::TestWithParam<NoStore> {};

TEST_P(NoStoreTest, IsMovedAsideUnreadAndTheGamePlays) {
    reliability::ScratchDir scratch("no-store");
    const auto dataDir = scratch.path() / "data";
    const auto prefsFile = dataDir / "prefs.json";
    // The folder has to exist before the entry is made: neither mkfifo nor create_symlink creates
    // parent folders.
    std::filesystem::create_directories(dataDir);
    GetParam().make(prefsFile);

    const ProgramRun run = PlayOneLevel(dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level 0: complete in "), std::string::npos) << run.output;
    const std::string logged = "[error] PlayerPrefs: " + prefsFile.string() + " is damaged (" + GetParam().reason +
                               "); moved it to " + prefsFile.string() + ".bad-";
    EXPECT_NE(run.output.find(logged), std::string::npos) << "expected: " << logged << "\n" << run.output;
    // Only the number of entries is checked. Reading the moved entry back, as the test above does,
    // would block on the pipe and never end on the device.
    EXPECT_EQ(SetAsideFiles(dataDir).size(), 1u);

    const ProgramRun next = PlayOneLevel(dataDir);
    EXPECT_NE(next.output.find("level 1: complete in "), std::string::npos) << next.output;
    EXPECT_EQ(next.output.find("[error]"), std::string::npos) << next.output;
}

// The link row expects "a device" and not "a link", so the verdict is about what the link leads
// to.
INSTANTIATE_TEST_SUITE_P(
    Files, NoStoreTest,
    ::testing::Values(
        NoStore{"NamedPipe", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
                "it is a named pipe, not a regular file"},
        NoStore{"LinkToAnEndlessDevice",
                [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); },
                "it is a device, not a regular file"},
        NoStore{"ValidButLargerThanAnyStore",
                [](const std::filesystem::path& file) {
                    // 65 MiB of padding is 68157440 bytes, just over the limit of 67108864. The
                    // content is otherwise a valid store, so size is the only ground for refusing
                    // it.
                    const std::string padding(65 * 1024 * 1024, 'x');
                    reliability::WriteFile(file, json({{"strings", {{"padding", padding}}}}).dump());
                },
                "it is larger than 64 MiB"}),
    [](const ::testing::TestParamInfo<NoStore>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A bucket entry that cannot be read is kept under "<bucket>.bad" and the bucket starts empty.

struct DamagedBucket {
    // The text replaces the whole bucket entry, while the file around it stays valid. The reason
    // tells at which layer of decoding the entry failed.
    const char* name;
    std::string bucketText;
    std::string reason;
};
void PrintTo(const DamagedBucket& row, std::ostream* out) { *out << row.name; }

class DamagedBucketEntryTest : public ::testing::TestWithParam<DamagedBucket> {};

TEST_P(DamagedBucketEntryTest, IsKeptAsideAndTheBucketStartsEmpty) {
    reliability::ScratchDir scratch("damaged-bucket");
    const auto dataDir = scratch.path() / "data";
    // PrefsWithBucket escapes the damaged text, so even a broken entry leaves the file readable
    // and only the bucket is at fault.
    reliability::WriteFile(dataDir / "prefs.json", PrefsWithBucket(PROGRESS_BUCKET, GetParam().bucketText));

    const ProgramRun run = PlayOneLevel(dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level 0: complete in "), std::string::npos) << "progress starts over\n" << run.output;
    const std::string kept = std::string(PROGRESS_BUCKET) + ".bad";
    // Ends with a line break, unlike the messages about the whole file: every part of this line is
    // known beforehand, so its end is checked too.
    const std::string logged = "[error] Save bucket " + std::string(PROGRESS_BUCKET) +
                               ": stored entry cannot be read (" + GetParam().reason +
                               "); the bucket starts empty and the text is kept under " + kept + "\n";
    EXPECT_NE(run.output.find(logged), std::string::npos) << "expected: " << logged << run.output;
    EXPECT_TRUE(SetAsideFiles(dataDir).empty()) << "the file itself was sound";

    const json strings = StoredPrefs(dataDir)["strings"];
    // Must stop the test here. The json is const, and operator[] on a const object with a missing
    // key is undefined; the check for the progress bucket below is there for the same reason.
    ASSERT_TRUE(strings.contains(kept)) << strings.dump();
    EXPECT_EQ(strings[kept], GetParam().bucketText) << "the damaged text is kept as it was";
    ASSERT_TRUE(strings.contains(PROGRESS_BUCKET));
    // Unpacks the entry with the game's own code, so the test does not repeat the Base64, gzip and
    // JSON steps.
    const auto values =
        PXCore::SaveData::BucketBase::BuildDecompressedData(strings[PROGRESS_BUCKET].get<std::string>());
    ASSERT_NE(values.Find("progress_manager_level"), nullptr);
    // The saved number is the level to play next, so completing level 0 stores 1. The 3 inside
    // some of the damaged entries must not turn up here.
    EXPECT_EQ(*values.Find("progress_manager_level")->As<std::int32_t>(), 1) << "level 0 completed and saved";

    const ProgramRun next = PlayOneLevel(dataDir);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("level 1: complete in "), std::string::npos) << next.output;
    // The damaged text is still in the file under its new key at this point, so a silent second
    // start shows that keeping it costs nothing.
    EXPECT_EQ(next.output.find("[error]"), std::string::npos) << "the kept copy is not read again\n" << next.output;
}

// The rows move inwards through the decoding: the text, its "data" field, Base64, gzip, then the
// JSON inside. Cutting the envelope at 40 characters leaves its 27-character beginning and 13
// characters of data, so the closing quote is missing. Cutting the gzip stream at 20 bytes leaves
// its header and the start of the compressed data without the end.
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedBucketEntryTest,
    ::testing::Values(
        DamagedBucket{"NotJson", "level=3", "the text is not JSON"},
        DamagedBucket{"TruncatedEnvelope", Envelope(Gzipped(R"({"progress_manager_level":3})")).substr(0, 40),
                      "the text is not JSON"},
        DamagedBucket{"List", "[3]", "the text is not a JSON object"},
        DamagedBucket{"EnvelopeWithoutData", R"({"version":"0.0.1.0","compressed":true})",
                      R"(the compressed envelope has no "data" text)"},
        DamagedBucket{"DataOfTheWrongKind", R"({"version":"0.0.1.0","compressed":true,"data":12})",
                      R"(the compressed envelope has no "data" text)"},
        DamagedBucket{"BadBase64", R"({"version":"0.0.1.0","compressed":true,"data":"H4sI*not*base64"})",
                      R"("data" is not Base64)"},
        DamagedBucket{"Base64OfPlainBytes", Envelope("progress_manager_level=3"), R"("data" is not a gzip stream)"},
        DamagedBucket{"GzipCutShort", Envelope(Gzipped(R"({"progress_manager_level":3})").substr(0, 20)),
                      R"("data" is not a gzip stream)"},
        DamagedBucket{"GzipOfGarbage", Envelope(Gzipped(BinaryJunk())), "the compressed payload is not JSON"},
        DamagedBucket{"GzipOfAList", Envelope(Gzipped("[1,2,3]")), "the compressed payload is not a JSON object"},
        DamagedBucket{"HugeNumber", Envelope(Gzipped(R"({"progress_manager_level":123456789012345678901234567890})")),
                      "the compressed payload is not JSON"}),
    [](const ::testing::TestParamInfo<DamagedBucket>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A readable bucket holding a value of another kind than the game reads it as (left by another
// version, or edited by hand): the default is read, the game plays, and the stored value is kept
// until the game writes the key itself.

struct ValueOfAnotherKind {
    // Here the bucket can be decoded, but one value has a kind the game does not ask for. The
    // names in held and wanted are compared with the log, and wanted also with KindName() of the
    // stored value, so they must be spelled as the program spells them.
    const char* name;
    std::string bucketKey;
    std::string values;  // the bucket's values as JSON
    std::string key;
    std::string held;      // the kind the bucket holds
    std::string wanted;    // the kind the game reads
    // Decides both outcomes: a key that is written ends up with the wanted kind and the next start
    // is quiet, while a key nobody writes keeps its old value and is complained about again.
    bool writtenByALevel;  // whether playing a level writes the key
};
void PrintTo(const ValueOfAnotherKind& row, std::ostream* out) { *out << row.name; }

class ValueOfAnotherKindTest : public ::testing::TestWithParam<ValueOfAnotherKind> {};

TEST_P(ValueOfAnotherKindTest, IsKeptAndTheGamePlaysFromTheDefault) {
    reliability::ScratchDir scratch("wrong-kind");
    const auto dataDir = scratch.path() / "data";
    // Kept as parsed JSON, so the later comparison is about the value and not about how it is
    // written.
    const json original = json::parse(GetParam().values)[GetParam().key];
    reliability::WriteFile(dataDir / "prefs.json",
                           PrefsWithBucket(GetParam().bucketKey, Envelope(Gzipped(GetParam().values))));
    const std::string logged = "[error] save store: the key \"" + GetParam().key + "\" holds a " + GetParam().held +
                               ", not a " + GetParam().wanted +
                               "; the default is read instead and the stored value kept\n";
    // Reads the file anew on each call and returns the value's text and the name of its kind. Both
    // are copied into strings because the pointer from Find leads into the local values. A missing
    // key gives "absent", which is not valid JSON, so parsing it later fails the test.
    auto storedValue = [&] {
        const json strings = StoredPrefs(dataDir)["strings"];
        EXPECT_TRUE(strings.contains(GetParam().bucketKey)) << strings.dump();
        // strings is const, so value() with a fallback is used where operator[] would be undefined
        // for a missing bucket; the EXPECT above does not stop the lambda.
        const auto values =
            PXCore::SaveData::BucketBase::BuildDecompressedData(strings.value(GetParam().bucketKey, std::string()));
        const auto* value = values.Find(GetParam().key);
        std::string text = value ? PXCore::Utils::JsonSerializer::Serialize(*value).value_or("?") : "absent";
        return std::make_pair(text, value ? std::string(value->KindName()) : std::string());
    };

    const ProgramRun run = PlayOneLevel(dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level 0: complete in "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(logged), std::string::npos) << "expected: " << logged << run.output;
    // The first and the last match are at the same place, so the line occurs once. It needs the
    // check before it, since two failed searches would be equal as well.
    EXPECT_EQ(run.output.find(logged), run.output.rfind(logged)) << "logged once\n" << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << "no behaviour stopped on it\n" << run.output;
    const auto [text, kind] = storedValue();
    if (GetParam().writtenByALevel) {
        // Only the kind is compared here. What the game writes may differ from run to run and from
        // key to key, and the text is shown just to explain a failure.
        EXPECT_EQ(kind, GetParam().wanted) << "written again by the game, with its own kind: " << text;
    } else {
        EXPECT_EQ(json::parse(text), original) << "the value nobody wrote is kept as it was";
    }

    const ProgramRun next = PlayOneLevel(dataDir);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("level 1: complete in "), std::string::npos) << next.output;
    // Works in both directions: an error must be present when the old value is still stored and
    // absent when the level has replaced it.
    EXPECT_EQ(next.output.find("[error]") != std::string::npos, !GetParam().writtenByALevel) << next.output;
}

// 99999999999 is above 2147483647, the largest 32-bit integer, so it is held as a 64-bit one and
// not cut down to fit. The last two rows are switches that playing a level does not write, so
// their stored values have to survive both runs.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueOfAnotherKindTest,
    ::testing::Values(ValueOfAnotherKind{"LevelAsText", PROGRESS_BUCKET, R"({"progress_manager_level":"3"})",
                                         "progress_manager_level", "string", "32-bit integer", true},
                      ValueOfAnotherKind{"LevelBeyond32Bits", PROGRESS_BUCKET,
                                         R"({"progress_manager_level":99999999999})", "progress_manager_level",
                                         "64-bit integer", "32-bit integer", true},
                      ValueOfAnotherKind{"LevelAsFloat", PROGRESS_BUCKET, R"({"progress_manager_level":2.5})",
                                         "progress_manager_level", "float", "32-bit integer", true},
                      ValueOfAnotherKind{"BootCountAsText", "BUCKET_USE_STATS", R"({"stats_boot_count":"many"})",
                                         "stats_boot_count", "string", "32-bit integer", true},
                      ValueOfAnotherKind{"VendorIdAsNumber", "BUCKET_DEVICE", R"({"vendor_id":7})", "vendor_id",
                                         "32-bit integer", "string", true},
                      ValueOfAnotherKind{"MusicSwitchAsText", "Audio", R"({"MUSIC_ENABLED":"yes"})", "MUSIC_ENABLED",
                                         "string", "32-bit integer", false},
                      ValueOfAnotherKind{"HapticSwitchAsList", "BUCKET_HAPTIC_MANAGER", R"({"haptic_enabled":[1]})",
                                         "haptic_enabled", "list", "32-bit integer", false}),
    [](const ::testing::TestParamInfo<ValueOfAnotherKind>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A saved level number at the edges of what the store can hold.

struct EdgeLevel {
    const char* name;
    // Wider than the game's own 32-bit level, so the table can hold any number the text of a save
    // might contain.
    std::int64_t saved;
    std::string logged;  // empty when nothing is wrong with it
    // The level stored after one completed level, which is the next one to play unless the number
    // is already the largest.
    int storedAfter;
};
void PrintTo(const EdgeLevel& row, std::ostream* out) { *out << row.name; }

class EdgeLevelTest : public ::testing::TestWithParam<EdgeLevel> {};

TEST_P(EdgeLevelTest, IsPlayedAndStoredWithoutWrappingOrSticking) {
    reliability::ScratchDir scratch("edge-level");
    const auto dataDir = scratch.path() / "data";
    const std::string values = R"({"progress_manager_level":)" + std::to_string(GetParam().saved) + "}";
    reliability::WriteFile(dataDir / "prefs.json", PrefsWithBucket(PROGRESS_BUCKET, Envelope(Gzipped(values))));

    const ProgramRun run = PlayOneLevel(dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Checks the summary and not a level number, because the level played depends on how the saved
    // number was treated.
    EXPECT_NE(run.output.find("1 passed, 0 failed"), std::string::npos) << "a level was built and played\n"
                                                                        << run.output;
    if (!GetParam().logged.empty()) {
        EXPECT_NE(run.output.find(GetParam().logged + "\n"), std::string::npos) << run.output;
    }
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    const json strings = StoredPrefs(dataDir)["strings"];
    const auto stored =
        PXCore::SaveData::BucketBase::BuildDecompressedData(strings[PROGRESS_BUCKET].get<std::string>());
    ASSERT_NE(stored.Find("progress_manager_level"), nullptr);
    // As() gives null when the value is of another kind, so this also catches a level that was
    // stored as a 64-bit integer. It has to come before the pointer is read.
    ASSERT_NE(stored.Find("progress_manager_level")->As<std::int32_t>(), nullptr) << "still a 32-bit level";
    EXPECT_EQ(*stored.Find("progress_manager_level")->As<std::int32_t>(), GetParam().storedAfter);
}

// -7 is replaced by level 0, and completing that stores 1. 2147483647 is the largest 32-bit value:
// one more would wrap to a negative number, so completing it leaves the stored level where it is.
INSTANTIATE_TEST_SUITE_P(
    Levels, EdgeLevelTest,
    ::testing::Values(EdgeLevel{"BelowZero", -7,
                                "[warning] Game progress: the saved level -7 is below 0 and names no level; starting "
                                "from level 0",
                                1},
                      EdgeLevel{"TheLargest", 2147483647, "", 2147483647}),
    [](const ::testing::TestParamInfo<EdgeLevel>& info) { return std::string(info.param.name); });

}  // namespace
