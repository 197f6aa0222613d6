#include "engine/prefs/PrefsFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ScratchDir.h"

namespace {

using engine::prefs::MoveAside;
using engine::prefs::ReadWholeFile;
using engine::prefs::WriteFileAtomically;

TEST(PrefsFiles, MoveAsideNeverOverwritesAnEarlierCopy) {
    ScratchDir dir;
    const auto file = dir.path() / "prefs.json";
    WriteBytes(dir.path() / "prefs.json.bad-100", "first");
    WriteBytes(dir.path() / "prefs.json.bad-100-1", "second");
    WriteBytes(file, "third");

    const auto moved = MoveAside(file, 100);

    EXPECT_EQ(moved.error, "");
    EXPECT_EQ(moved.movedTo, dir.path() / "prefs.json.bad-100-2");
    EXPECT_EQ(ReadBytes(moved.movedTo), "third");
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.json.bad-100"), "first");
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.json.bad-100-1"), "second");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PrefsFiles, ReadDistinguishesMissingFromUnreadable) {
    ScratchDir dir;
    WriteBytes(dir.path() / "blocker", "a regular file");

    EXPECT_TRUE(ReadWholeFile(dir.path() / "absent").missing);
    // Below a regular file nothing can exist either.
    EXPECT_TRUE(ReadWholeFile(dir.path() / "blocker" / "prefs.json").missing);

    const auto directory = ReadWholeFile(dir.path());
    EXPECT_FALSE(directory.missing);
    EXPECT_NE(directory.error, "");
}

TEST(PrefsFiles, AtomicWriteDoesNotFollowALinkPlantedAsTheTemporaryFile) {
    ScratchDir dir;
    const auto victim = dir.path() / "victim";
    WriteBytes(victim, "keep me");
    std::filesystem::create_symlink(victim, dir.path() / "out.tmp");

    EXPECT_EQ(WriteFileAtomically(dir.path() / "out", "new"), std::nullopt);

    EXPECT_EQ(ReadBytes(victim), "keep me");
    EXPECT_EQ(ReadBytes(dir.path() / "out"), "new");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "out.tmp")));
}

}  // namespace
