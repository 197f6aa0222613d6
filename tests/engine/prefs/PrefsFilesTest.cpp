/*
 * Exercises the file operations below the preferences store directly: moving a file aside, reading
 * up to a size cap, saving by replacement and clearing leftover temporary files. Outcomes are
 * checked through returned values: a read tells missing, refused and error apart, and a write
 * returns no value on success.
 */
#include "engine/prefs/PrefsFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "PrefsTestFiles.h"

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

    // With 100 as the number in the name, bad-100 and bad-100-1 are already taken, so the file
    // becomes bad-100-2. A plain rename to a taken name would silently replace the earlier copy.
    const auto moved = MoveAside(file, 100);

    EXPECT_EQ(moved.error, "");
    EXPECT_EQ(moved.movedTo, dir.path() / "prefs.json.bad-100-2");
    EXPECT_EQ(ReadBytes(moved.movedTo), "third");
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.json.bad-100"), "first");
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.json.bad-100-1"), "second");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PrefsFiles, ReadTellsMissingFromRefusedFromUnreadable) {
    ScratchDir dir;
    WriteBytes(dir.path() / "blocker", "a regular file");
    // A link to itself exists as an entry but cannot be followed, which gives an error other than
    // "not found".
    std::filesystem::create_symlink("loop", dir.path() / "loop");

    EXPECT_TRUE(ReadWholeFile(dir.path() / "absent").missing);
    // Below a regular file nothing can exist either.
    EXPECT_TRUE(ReadWholeFile(dir.path() / "blocker" / "prefs.json").missing);

    const auto directory = ReadWholeFile(dir.path());
    EXPECT_FALSE(directory.missing);
    EXPECT_EQ(directory.refused, "it is a folder, not a regular file");
    const auto loop = ReadWholeFile(dir.path() / "loop");
    // Taken for missing, such a path would look like a fresh start, and a caller could then save
    // over it.
    EXPECT_FALSE(loop.missing);
    EXPECT_NE(loop.error, "");
    EXPECT_EQ(loop.refused, "");
}

TEST(PrefsFiles, ReadRefusesMoreThanTheCapAndReadsUpToIt) {
    ScratchDir dir;
    WriteBytes(dir.path() / "file", "0123456789");
    // The cap is inclusive: ten bytes pass with a cap of 10. With 9 the read is refused and
    // returns no partial content.
    const auto atCap = ReadWholeFile(dir.path() / "file", 10);
    EXPECT_EQ(atCap.bytes, "0123456789");
    EXPECT_EQ(atCap.refused, "");
    const auto overCap = ReadWholeFile(dir.path() / "file", 9);
    EXPECT_EQ(overCap.bytes, "");
    EXPECT_NE(overCap.refused.find("it is larger than"), std::string::npos);
}

TEST(PrefsFiles, ASaveNeverTouchesAnotherWritersTemporaryFileNorFollowsALink) {
    ScratchDir dir;
    const auto victim = dir.path() / "victim";
    WriteBytes(victim, "keep me");
    // Another copy halfway through its own save, under the old shared name and under a unique one.
    WriteBytes(dir.path() / "out.tmp", "{\"half");
    WriteBytes(dir.path() / "out.tmp-a1B2c3", "{\"other half");
    // Has the name of a temporary file but leads to the victim, so writing through it would
    // destroy that file's content.
    std::filesystem::create_symlink(victim, dir.path() / "out.tmp-linked");

    EXPECT_FALSE(WriteFileAtomically(dir.path() / "out", "new").has_value());
    // The second save has to replace the file that the first one created.
    EXPECT_FALSE(WriteFileAtomically(dir.path() / "out", "newer").has_value());

    EXPECT_EQ(ReadBytes(dir.path() / "out"), "newer");
    EXPECT_EQ(ReadBytes(dir.path() / "out.tmp"), "{\"half");
    EXPECT_EQ(ReadBytes(dir.path() / "out.tmp-a1B2c3"), "{\"other half");
    EXPECT_EQ(ReadBytes(victim), "keep me");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    // The five are victim, out, out.tmp, out.tmp-a1B2c3 and out.tmp-linked.
    EXPECT_EQ(entries, 5) << "no temporary file of its own is left behind";

    // Clearing leftovers is a separate call, as the saves above left them all in place. It removes
    // the link but not the file behind it.
    engine::prefs::RemoveLeftoverTemporaries(dir.path() / "out");
    // symlink_status asks about the entry itself, so a link left behind would be noticed even if
    // its target were gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "out.tmp")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "out.tmp-a1B2c3")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "out.tmp-linked")));
    EXPECT_EQ(ReadBytes(victim), "keep me");
    EXPECT_EQ(ReadBytes(dir.path() / "out"), "newer");
}

}  // namespace
