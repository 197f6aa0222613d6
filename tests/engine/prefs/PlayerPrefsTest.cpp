/*
 * Drives the static PlayerPrefs store against real files in a scratch directory: typed values
 * survive Save and reopening, an unchanged store is not rewritten, and a failed save leaves the
 * old file and the pending values in place. Tests on PlayerPrefsTest get a store that is opened
 * before and closed after them; the PlayerPrefsPaths tests open and close it themselves because
 * they need an unusual path or starting state. Failures are provoked through the operating system,
 * with size limits, permissions, folders and links, and are observed through LogCapture,
 * SaveFailure and the bytes on disk.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "PrefsTestFiles.h"
#include "engine/core/Log.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Open(dir.path()); }
    void TearDown() override { PlayerPrefs::Close(); }

    // Close drops the values held in memory, so what is read afterwards has come from the file. It
    // does not save, so callers must call Save first or lose their changes.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(dir.path());
    }
    std::filesystem::path File() const { return dir.path() / "prefs.json"; }
    // Follows links. A failure is recorded with EXPECT and zeroed data is returned, since ASSERT
    // cannot be used in a function that returns a value.
    struct stat Stat(const std::filesystem::path& path) const {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }

    ScratchDir dir;
};

// Lets floats be compared by bit pattern, because == takes -0.0 and 0.0 for equal.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST_F(PlayerPrefsTest, EveryKindSurvivesSaveAndReopen) {
    std::string text = "quote \" backslash \\ tab \t newline \n nul ";
    // Appended on its own, since a literal assigned as a C string would end at the zero byte.
    text.push_back('\0');
    text += " bell \x07 accents \xC3\xA9\xE2\x82\xAC emoji \xF0\x9F\x98\x80 ";
    // Doubling repeats whole copies, so the text passes 8192 bytes without cutting a multi-byte
    // character in half.
    while (text.size() < 8192) {
        text += text;
    }
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f,
                            1e-5f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest()};
    const std::int32_t ints[] = {0, -1, -123456, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};

    PlayerPrefs::SetString("bucket", text);
    PlayerPrefs::SetString("", "empty key");
    for (std::size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetString("bucket"), text);
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // None of the stored values is 42, so a lost key falls back to the default and fails the
        // comparison.
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f)), Bits(floats[i])) << floats[i];
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 42), ints[i]);
    }
    // Reading the file with the JSON library alone catches a mistake that writing and reading in
    // the store would share and so hide.
    const auto document = nlohmann::json::parse(ReadBytes(File()));
    EXPECT_EQ(document["strings"]["bucket"], text);
    EXPECT_EQ(document["ints"]["i1"], -1);
    EXPECT_TRUE(document["floats"]["f0"].is_number_float());
}

TEST_F(PlayerPrefsTest, SettingAnotherKindReplacesTheValue) {
    PlayerPrefs::SetInt("k", 5);
    PlayerPrefs::SetString("k", "text");
    // All kinds share one set of keys: the string has displaced the integer, so the other getters
    // return their defaults.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "text");

    PlayerPrefs::SetFloat("k", 1.0f);
    PlayerPrefs::SetInt("n", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    // Values of one kind are never converted to another on reading.
    EXPECT_EQ(PlayerPrefs::GetFloat("n", -1.0f), -1.0f);
    const auto document = nlohmann::json::parse(ReadBytes(File()));
    // The key has been an integer, a string and a float in turn. Only the last section may still
    // list it, because a key found in two sections makes the next Open treat the file as damaged.
    EXPECT_FALSE(document["strings"].contains("k"));
    EXPECT_FALSE(document["ints"].contains("k"));
    EXPECT_TRUE(document["floats"].contains("k"));
}

TEST_F(PlayerPrefsTest, DeletionsPersist) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "two");
    PlayerPrefs::SetFloat("c", 3.0f);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("b");
    // Deleting a key that was never set is harmless and does not disturb the save that follows.
    PlayerPrefs::DeleteKey("never-there");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("c"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // The emptied store has to be written too, or the old values would return on reopening.
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, SavesOnlyWhenSomethingChanged) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("z", 0.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    const ino_t written = Stat(File()).st_ino;

    // Rewriting equal values, deleting absent keys and reopening are not changes.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("z", 0.0f);
    PlayerPrefs::DeleteKey("absent");
    EXPECT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Stat(File()).st_ino, written);

    // Every save replaces the file, so a real change shows as a new inode; -0.0 differs from 0.0.
    PlayerPrefs::SetFloat("z", -0.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_NE(Stat(File()).st_ino, written);
    Reopen();
    // The sign bit is tested because -0.0 == 0.0 holds and would not show a lost sign.
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("z")));
}

TEST_F(PlayerPrefsTest, FileIsPrivateWhateverTheUmask) {
    // With a umask of 0 no permission bits are masked off, so the 0600 below has to come from the
    // store itself. The umask belongs to the whole process, so it is restored before the ASSERT,
    // which may leave the test early.
    const mode_t previous = ::umask(0);
    PlayerPrefs::SetString("token", "secret");
    const bool saved = PlayerPrefs::Save();
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Stat(File()).st_mode & 0777, 0600u);
}

TEST_F(PlayerPrefsTest, LeftoverTemporaryFilesAreIgnoredAndRemoved) {
    PlayerPrefs::SetInt("kept", 9);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Saves interrupted by a crash, of this version and of an older one.
    const auto temporary = dir.path() / "prefs.json.tmp";
    const auto unique = dir.path() / "prefs.json.tmp-Xy12Zq";
    WriteBytes(temporary, "{\"ints\":{\"kept\":");
    WriteBytes(unique, "{\"ints\":");
    // Shares the beginning of the name but is neither exactly .tmp nor .tmp- with a suffix, so the
    // cleanup must leave it alone.
    WriteBytes(dir.path() / "prefs.json.tmpnotes", "not a temporary file of the store");

    LogCapture capture{true};
    // Reopening alone has to clean up; no save runs before the checks below.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 9);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_FALSE(std::filesystem::exists(unique));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json.tmpnotes"));

    PlayerPrefs::SetInt("more", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Stat(File()).st_mode & 0777, 0600u);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("more"), 1);
}

// Files may grow to at most `bytes` while alive; writes beyond fail with EFBIG instead of the
// signal that would end the process.
class FileSizeLimit {
public:
    // Lowers only the soft limit, because an unprivileged process can raise that again but not a
    // lowered hard limit. The signal is ignored before the limit takes effect. Both settings apply
    // to the whole process, so keep the scope short: other files written meanwhile are limited as
    // well.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the limit goes first, so that the low limit is never in force
    // together with the previous signal handling.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        ::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the process-wide settings a second time, perhaps while another limit is
    // meant to hold.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    sighandler_t m_handler;
};

TEST_F(PlayerPrefsTest, FailedSaveKeepsTheOldFileAndRetriesLater) {
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadBytes(File());

    // Too long for the 1024-byte limit below, whereas the first save fitted easily.
    PlayerPrefs::SetString("notes", std::string(4096, 'n'));
    {
        const FileSizeLimit limit(1024);
        LogCapture capture{true};
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "PlayerPrefs: cannot save " + File().string() + ": write "));
        // The system's text for EFBIG, which write reports once the signal is ignored.
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "File too large"));
        EXPECT_EQ(PlayerPrefs::SaveFailure(), "File too large");
        EXPECT_EQ(ReadBytes(File()), before);
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1) << "the failed save's temporary file is gone";

    // No setter has run since the failure, so the notes can reach the file only if the failed save
    // left the store marked as changed.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::SaveFailure(), "");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("notes").size(), 4096u);
}

TEST_F(PlayerPrefsTest, RepeatedFailuresAreLoggedOncePerChangeOfReason) {
    PlayerPrefs::SetString("notes", std::string(4096, 'n'));
    LogCapture capture{true};
    // Changes a value before each attempt, so that Save has something new to write and cannot
    // succeed by skipping the work.
    auto saveFailsWith = [&](const std::string& reason) {
        PlayerPrefs::SetInt("tries", PlayerPrefs::GetInt("tries") + 1);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::SaveFailure(), reason);
    };
    {
        const FileSizeLimit limit(1024);
        saveFailsWith("File too large");
        saveFailsWith("File too large");
        saveFailsWith("File too large");
    }
    // Three failures with one reason give a single line, although SaveFailure reported the reason
    // after each of them.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    // A folder where the file goes: the rename fails now, for another reason.
    std::filesystem::create_directories(File() / "occupied");
    // The size limit is lifted by now, so the temporary file can be written in full and the save
    // gets as far as the rename.
    saveFailsWith("Is a directory");
    saveFailsWith("Is a directory");
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    std::filesystem::remove_all(File());
    EXPECT_TRUE(PlayerPrefs::Save());
    // After a save that worked, the next failure is news again.
    {
        const FileSizeLimit limit(1024);
        saveFailsWith("File too large");
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
}

TEST_F(PlayerPrefsTest, SaveFailsWhenTheDataDirectoryIsReadOnly) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores directory permissions";
    }
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadBytes(File());
    // Mode 0500 allows listing and entering the directory but not creating or renaming entries in
    // it. The existing prefs.json stays writable, so a save that wrote in place would wrongly
    // succeed here.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);

    PlayerPrefs::SetInt("level", 2);
    LogCapture capture{true};
    // An EXPECT rather than an ASSERT, so that the next line gives the permissions back even when
    // this check fails.
    EXPECT_FALSE(PlayerPrefs::Save());
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Permission denied"));
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST(PlayerPrefsPaths, SaveFailsWhenTheDataDirectoryCannotBeCreated) {
    ScratchDir dir;
    WriteBytes(dir.path() / "blocker", "a regular file");
    const auto dataDir = dir.path() / "blocker" / "data";

    LogCapture capture{true};
    PlayerPrefs::Open(dataDir);
    EXPECT_EQ(PlayerPrefs::FilePath(), dataDir / "prefs.json");
    // Opening below a regular file counts as a missing store and is no error; the trouble shows
    // only when a save has to create the directory.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    PlayerPrefs::SetInt("level", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, (dataDir / "prefs.json").string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Not a directory"));
    PlayerPrefs::Close();
}

TEST(PlayerPrefsPaths, MissingFileStartsEmptyQuietly) {
    ScratchDir dir;
    LogCapture capture{true};
    PlayerPrefs::Open(dir.path() / "fresh");

    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    // One line of a lower level is tolerated, but no warning or error.
    EXPECT_LE(capture.lines().size(), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0u);
    // Nothing to write yet, and the directory is created only by a save that has something.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "fresh"));
    PlayerPrefs::SetInt("first", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "fresh" / "prefs.json"));
    PlayerPrefs::Close();
}

TEST(PlayerPrefsPaths, UnreadableFileIsNeverOverwritten) {
    ScratchDir dir;
    // A link that leads nowhere cannot be read (even by root) and must not be replaced.
    std::filesystem::create_symlink("prefs.json", dir.path() / "prefs.json");

    LogCapture capture{true};
    // The link names itself, so following it fails with a loop error and not with "not found". A
    // missing file would count as a fresh start, and the next save would then replace the link.
    PlayerPrefs::Open(dir.path());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    PlayerPrefs::SetInt("level", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u) << "one line for the failed read, one for the saves";
    EXPECT_NE(PlayerPrefs::SaveFailure().find("prefs.json could not be read"), std::string::npos);
    // Looks at the entry itself, which a save by renaming would have turned into a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "prefs.json"));
    PlayerPrefs::Close();
}

TEST(PlayerPrefsPaths, ClosedStoreWorksInMemoryAndWritesNothing) {
    ScratchDir dir;
    PlayerPrefs::Open(dir.path());
    PlayerPrefs::SetInt("before", 1);
    PlayerPrefs::Close();

    // Close gives up the path and the values without saving, so the key set above is gone from
    // memory and from disk.
    EXPECT_EQ(PlayerPrefs::FilePath(), std::filesystem::path());
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    PlayerPrefs::SetInt("memory", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("memory"), 4);
    // Without a path there is nowhere to write, and Save reports success instead of a failure.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json"));

    // Opening drops what the store held in memory.
    PlayerPrefs::Open(dir.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("memory"));
    PlayerPrefs::Close();
}

struct RefusedWrite {
    const char* name;
    // A setter call that the store must turn down, aimed at "s", at "f" or at an invalid key.
    void (*write)();
};

void PrintTo(const RefusedWrite& value, std::ostream* out) { *out << value.name; }

// Takes the open store from PlayerPrefsTest and adds only the parameter interface, since
// TestWithParam would bring in a second testing::Test base.
class PlayerPrefsRefuses : public PlayerPrefsTest, public testing::WithParamInterface<RefusedWrite> {};

TEST_P(PlayerPrefsRefuses, ValuesJsonCannotHoldAndKeepsThePreviousOne) {
    PlayerPrefs::SetString("s", "old");
    PlayerPrefs::SetFloat("f", 0.5f);
    ASSERT_TRUE(PlayerPrefs::Save());

    LogCapture capture{true};
    GetParam().write();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "old");
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);

    // The store stays savable and loadable.
    PlayerPrefs::SetInt("after", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("s"), "old");
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

// The byte FF never occurs in UTF-8, and C0 80 is an overlong form that UTF-8 forbids. JSON
// numbers have no notation for NaN or infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPrefsRefuses,
    testing::Values(
        RefusedWrite{"InvalidUtf8String", [] { PlayerPrefs::SetString("s", "bad \xFF byte"); }},
        RefusedWrite{"InvalidUtf8Key", [] { PlayerPrefs::SetInt("\xC0\x80", 1); }},
        RefusedWrite{"NotANumber", [] { PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN()); }},
        RefusedWrite{"Infinity", [] { PlayerPrefs::SetFloat("f", -std::numeric_limits<float>::infinity()); }}),
    [](const testing::TestParamInfo<RefusedWrite>& info) { return std::string(info.param.name); });

}  // namespace
