/*
 * Opens PlayerPrefs on a directory whose prefs.json is damaged or is no readable store file, and
 * checks that the entry is renamed to a prefs.json.bad- name, that exactly one error is logged and
 * that a later save gives a usable store. Two parameterised suites follow this path: one supplies
 * bytes that fail to decode, the other a function that builds something which must be refused
 * unread. PlayerPrefs is shared static state, so both fixtures close it in TearDown, before their
 * scratch directory member is destroyed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "PrefsTestFiles.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsFiles.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

struct DamagedFile {
    const char* name;
    // A std::string because the bytes may include zeros, at which a C string would end.
    std::string bytes;
    // A fragment of the logged reason.
    const char* reason;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages.
void PrintTo(const DamagedFile& value, std::ostream* out) { *out << value.name; }

// Matches by prefix, since the rest of the name is chosen when the file is moved. The directory
// order is unspecified, so callers check for exactly one copy before they use copies[0].
std::vector<std::filesystem::path> BadCopies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("prefs.json.bad-")) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

class PlayerPrefsDamagedFile : public testing::TestWithParam<DamagedFile> {
protected:
    void TearDown() override { PlayerPrefs::Close(); }
    ScratchDir dir;
};

TEST_P(PlayerPrefsDamagedFile, IsMovedAsideWholeAndReplacedByTheNextSave) {
    const auto file = dir.path() / "prefs.json";
    WriteBytes(file, GetParam().bytes);

    // Must exist before Open, because the error is logged while opening.
    LogCapture capture{true};
    PlayerPrefs::Open(dir.path());

    const auto copies = BadCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), GetParam().bytes);
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, copies[0].string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, GetParam().reason)) << capture.lines()[0].message;
    // Good values beside the bad one are not half-applied.
    EXPECT_FALSE(PlayerPrefs::HasKey("good"));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));

    // No value has been set since Open, yet this save must write a file: the empty store replaces
    // the one that was moved away.
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto rewritten = nlohmann::json::parse(ReadBytes(file));
    EXPECT_EQ(rewritten, nlohmann::json::parse(R"({"strings":{},"ints":{},"floats":{}})"));
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path());
    // Still the single error from the first Open: the rewritten file loads without complaint and
    // adds no second copy.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_EQ(BadCopies(dir.path()).size(), 1u);
}

// The range cases sit just past the limits: 2147483648 is one above the largest 32-bit integer,
// -2147483649 one below the smallest, and 1e39 exceeds the largest float, about 3.4e38.
// BinaryGarbage passes its length of 8, as the literal alone would be cut at its first zero byte.
// Cases with a "good" key show that a valid neighbour is dropped along with the bad value.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPrefsDamagedFile,
    testing::Values(DamagedFile{"NotJson", "level=3", "not valid JSON"}, DamagedFile{"Empty", "", "not valid JSON"},
                    DamagedFile{"Truncated", R"({"strings":{"a":"b"},"ints":{"good":)", "not valid JSON"},
                    DamagedFile{"BinaryGarbage", std::string("\x1F\x8B\x08\x00\xFF\xFE\x00\x01", 8), "not valid JSON"},
                    DamagedFile{"TrailingGarbage", R"({"ints":{"a":1}} x)", "not valid JSON"},
                    DamagedFile{"InvalidUtf8", "{\"strings\":{\"a\":\"\xFF\"}}", "not valid JSON"},
                    DamagedFile{"ArrayAtTopLevel", "[1,2]", "top level"},
                    DamagedFile{"SectionNotObject", R"({"ints":[1]})", "\"ints\" is not a JSON object"},
                    DamagedFile{"StringInInts", R"({"ints":{"good":1,"a":"1"}})", "\"a\" is not an integer"},
                    DamagedFile{"FloatInInts", R"({"ints":{"a":1.5}})", "not an integer"},
                    DamagedFile{"IntAboveRange", R"({"ints":{"a":2147483648}})", "32-bit"},
                    DamagedFile{"IntBelowRange", R"({"ints":{"a":-2147483649}})", "32-bit"},
                    DamagedFile{"NumberInStrings", R"({"strings":{"good":"x","a":1}})", "not a string"},
                    DamagedFile{"NullInFloats", R"({"floats":{"a":null}})", "not a number"},
                    DamagedFile{"FloatOutOfRange", R"({"floats":{"a":1e39}})", "float range"},
                    DamagedFile{"KeyInTwoSections", R"({"strings":{"a":"x"},"ints":{"a":1}})", "in both"},
                    // JSON, but not ours: taken for empty it would be overwritten at the first save.
                    DamagedFile{"AnotherProgramsJson", R"({"window":{"width":800},"recent":["a","b"]})",
                                "none of the sections"},
                    DamagedFile{"EmptyObject", "{}", "none of the sections"}),
    [](const testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

// What is no regular file is never read (a named pipe would block, a device never end) and is
// moved aside like any damaged store, so that saves work again.
struct NotAFile {
    const char* name;
    // Creates the entry at the given path; lambdas without captures convert to this plain pointer.
    void (*make)(const std::filesystem::path& file);
    const char* reason;
};
void PrintTo(const NotAFile& value, std::ostream* out) { *out << value.name; }

class PlayerPrefsNotAFile : public testing::TestWithParam<NotAFile> {
protected:
    void TearDown() override { PlayerPrefs::Close(); }
    ScratchDir dir;
};

TEST_P(PlayerPrefsNotAFile, IsMovedAsideUnreadAndTheNextSaveWorks) {
    const auto file = dir.path() / "prefs.json";
    GetParam().make(file);
    // symlink_status does not follow links, so for a link this records the link itself and not the
    // device it leads to.
    const auto kind = std::filesystem::symlink_status(file).type();

    LogCapture capture{true};
    PlayerPrefs::Open(dir.path());
    const auto copies = BadCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(std::filesystem::symlink_status(copies[0]).type(), kind) << "moved as it was";
    ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, GetParam().reason)) << capture.lines()[0].message;

    // The reopened store must give back a value set after the refusal, which shows that the path
    // is free for a regular file again.
    PlayerPrefs::SetInt("level", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
}

// For the linked device the reason describes the target, while the entry that gets moved is the
// link.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPrefsNotAFile,
    testing::Values(
        NotAFile{"NamedPipe", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
                 "it is a named pipe, not a regular file"},
        NotAFile{"LinkToAnEndlessDevice",
                 [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); },
                 "it is a device, not a regular file"},
        NotAFile{"Folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file / "in"); },
                 "it is a folder, not a regular file"},
        NotAFile{"LargerThanAnyStore",
                 [](const std::filesystem::path& file) {
                     // Starts from valid JSON and grows it with zero bytes to one byte over the
                     // limit, so that the size is what the expected reason names.
                     WriteBytes(file, "{}");
                     std::filesystem::resize_file(file, engine::prefs::MAX_STORE_BYTES + 1);
                 },
                 "it is larger than 64 MiB"}),
    [](const testing::TestParamInfo<NotAFile>& info) { return std::string(info.param.name); });

}  // namespace
