/*
 * Exercises GhostManager on real files in the test's ghost folder: naming, counting, shuffling and
 * loading runs. Files are written with GhostFileFormat, then found again by level and ghost number
 * or through the shuffled list. Names and subfolders that lead out of the ghost folder must find
 * nothing even where a matching file exists. A file that can't be opened logs an error and skips
 * the callback, whereas one that breaks off midway logs an error and still hands over the fields
 * read so far.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ghosts/GhostFileFormat.h"
#include "game/ghosts/GhostManager.h"
#include "game/ghosts/GhostTestSupport.h"
#include "game/ghosts/StreamingAssets.h"

namespace {

using engine::LogLevel;

// The default run of the tests below. It encodes to 20 + 3 * 32 = 116 bytes, which the truncation
// test counts back from.
const std::vector<GhostFrame> THREE_FRAMES = {
    GhostFrame{{0, 0, 0}, {0, 0, 0, 1}, 0},
    GhostFrame{{1, 0, 0}, {0, 0, 0, 1}, 4},
    GhostFrame{{2, 0, 0}, {0, 0, 0, 1}, 36},
};

class GhostFiles : public ghost_testing::GhostTest {
protected:
    // Goes through the singleton each time; the fixture must have a manager alive, as the pointer
    // is not checked.
    GhostManager& manager() { return *GhostManager::Instance(); }

    void WriteRun(const std::string& relative, const std::vector<GhostFrame>& frames = THREE_FRAMES) {
        // At 10 frames a second, three frames span two intervals, which gives the 0.2 s recording
        // time.
        WriteGhostFile(relative, GhostFileFormat::Encode(0.2f, 10.0f, frames));
    }

    // Loads and returns what the callback received; nullptr when it was not called.
    std::shared_ptr<const GhostManager::GhostData> Load(const std::string& fileName) {
        std::shared_ptr<const GhostManager::GhostData> received;
        int calls = 0;
        // The lambda captures locals by reference, so this works only because the load finishes
        // before LoadGhostData returns.
        manager().LoadGhostData(fileName, [&](std::shared_ptr<const GhostManager::GhostData> run) {
            received = std::move(run);
            ++calls;
        });
        // No call at all is allowed here, because files that can't be opened skip the callback; a
        // second call never is.
        EXPECT_LE(calls, 1);
        return received;
    }
};

TEST_F(GhostFiles, NamesHaveLevelAndGhostNumberWithoutPadding) {
    EXPECT_EQ(GhostManager::GhostFileName(3, 0), "Track_l3_g0");
    EXPECT_EQ(GhostManager::GhostFileName(12, 105), "Track_l12_g105");
}

TEST_F(GhostFiles, CountingStopsAtTheFirstMissingGhostNumber) {
    WriteRun("Track_l4_g0");
    WriteRun("Track_l4_g1");
    // Number 2 is missing, so counting stops at 2 and ghost 3 is neither counted nor listed. The
    // next recording takes the name Track_l4_g2 and fills the gap.
    WriteRun("Track_l4_g3");
    WriteRun("Track_l5_g0");

    EXPECT_EQ(manager().FileCount(4), 2);
    EXPECT_EQ(manager().NextFileName(4), "Track_l4_g2");
    EXPECT_EQ(manager().FileCount(6), 0);
    EXPECT_EQ(manager().NextFileName(6), "Track_l6_g0");

    manager().BuildRandomisedListOfFilenamesForLevel(4);
    std::vector<std::string> names = manager().randomisedFileNames();
    // Sorted because the list comes shuffled and only its contents matter here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Track_l4_g0", "Track_l4_g1"}));
}

TEST_F(GhostFiles, ShuffleIsFisherYatesFromTheTopOnTheGlobalGenerator) {
    for (int g = 0; g < 6; ++g) WriteRun("Track_l2_g" + std::to_string(g));
    engine::Random::InitState(99);
    std::vector<std::string> expected;
    for (int g = 0; g < 6; ++g) expected.push_back("Track_l2_g" + std::to_string(g));
    // Repeats the shuffle by hand. The upper bound of Range is exclusive, so with k = 5 the
    // partner is one of 0 to 5 and an element may stay where it is. The number and order of draws
    // have to match the manager's, or the two lists drift apart.
    for (int k = 5; k >= 1; --k) std::swap(expected[k], expected[engine::Random::Range(0, k + 1)]);

    // The loop above used up draws from the global generator, so it is seeded again to give the
    // manager the same sequence.
    engine::Random::InitState(99);
    manager().BuildRandomisedListOfFilenamesForLevel(2);
    EXPECT_EQ(manager().randomisedFileNames(), expected);
}

TEST_F(GhostFiles, RandomNamesGoRoundRobinAndRebuildingStartsOver) {
    WriteRun("Track_l1_g0");
    WriteRun("Track_l1_g1");
    manager().BuildRandomisedListOfFilenamesForLevel(1);
    // A copy, so the comparisons below don't depend on what the manager does with its own list.
    const std::vector<std::string> list = manager().randomisedFileNames();
    ASSERT_EQ(list.size(), 2u);

    EXPECT_EQ(manager().RandomGhostFilename(), list[0]);
    EXPECT_EQ(manager().RandomGhostFilename(), list[1]);
    EXPECT_EQ(manager().RandomGhostFilename(), list[0]);

    manager().BuildRandomisedListOfFilenamesForLevel(1);
    // Three names have been handed out, so a cursor that survived the rebuild would give the
    // second entry. The list is read anew because rebuilding shuffles it again.
    EXPECT_EQ(manager().RandomGhostFilename(), manager().randomisedFileNames()[0]);
}

TEST_F(GhostFiles, RandomNameFromAnEmptyListIsACallerError) {
    EXPECT_THROW(manager().RandomGhostFilename(), std::logic_error);
    // Level 9 has no files, so a list that was built but came out empty must fail in the same way
    // as one never built.
    manager().BuildRandomisedListOfFilenamesForLevel(9);
    EXPECT_THROW(manager().RandomGhostFilename(), std::logic_error);
}

TEST_F(GhostFiles, ExistenceLooksInTheGivenSubfolder) {
    WriteRun("Season2/Track_l1_g0");
    // The file lies only in the subfolder, and a search without a folder argument does not descend
    // into it.
    EXPECT_FALSE(GhostManager::GhostFileExists(1, 0));
    EXPECT_TRUE(GhostManager::GhostFileExists(1, 0, std::string("Season2")));
    EXPECT_FALSE(GhostManager::GhostFileExists(1, 1, std::string("Season2")));
    WriteRun("Track_l1_g1");
    EXPECT_TRUE(GhostManager::GhostFileExists(1, 1, std::string()));
}

TEST_F(GhostFiles, FolderArgumentsThatLeaveTheGhostFolderFindNothing) {
    // Real files outside the ghost folder that a crafted folder argument would reach.
    WriteGhostFile("../Track_l1_g0", GhostFileFormat::Encode(0, 10, {}));
    WriteGhostFile("../../Track_l1_g0", GhostFileFormat::Encode(0, 10, {}));
    const std::string outside = (ghostFolder().parent_path()).string();
    engine::LogCapture log(true);
    // Covers plain climbing, climbing out by way of a subfolder, absolute paths, a doubled
    // separator and a backslash. The first four lead to files that do exist, so a false result
    // there can't be put down to a missing file.
    for (const std::string& dir : {std::string(".."), std::string("../.."), std::string("a/../.."), outside,
                                   std::string("/"), std::string("a//b"), std::string("..\\x")}) {
        SCOPED_TRACE(dir);
        EXPECT_FALSE(GhostManager::GhostFileExists(1, 0, dir));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused"));
}

TEST_F(GhostFiles, UrlRootFindsNoFilesAndCannotSave) {
    StreamingAssets::OverridePath("http://127.0.0.1:9/data");
    WriteRun("Track_l1_g0");  // in the folder, but the root no longer points at it
    EXPECT_EQ(manager().FileCount(1), 0);
    manager().BuildRandomisedListOfFilenamesForLevel(1);
    EXPECT_TRUE(manager().randomisedFileNames().empty());

    engine::LogCapture log(true);
    manager().StartRecording({}, engine::Quaternion::identity(), 10.0f);
    // The failure shows only now, when the file is to be created, and is logged instead of thrown.
    manager().FinishRecording(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\n Cannot create file."));
}

TEST_F(GhostFiles, LoadsARunFromItsFileAtOnce) {
    WriteRun("Track_l7_g0");
    const auto run = Load("Track_l7_g0");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->m_fileName, "Track_l7_g0");
    EXPECT_FLOAT_EQ(run->m_recordingTime, 0.2f);
    EXPECT_FLOAT_EQ(run->m_frameRate, 10.0f);
    ASSERT_TRUE(run->m_frames.has_value());
    EXPECT_EQ(*run->m_frames, THREE_FRAMES);
}

TEST_F(GhostFiles, EmptyRunLoadsWithAnEmptyFrameArray) {
    WriteRun("Track_l7_g0", {});
    const auto run = Load("Track_l7_g0");
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->m_frames.has_value());
    EXPECT_TRUE(run->m_frames->empty());
}

TEST_F(GhostFiles, UnopenableFileLogsTheOpenFailureAndSkipsTheCallback) {
    // A directory with the run's name exists but can't be read as a file, which gives a second
    // kind of open failure.
    std::filesystem::create_directories(ghostFolder() / "Track_l9_g0");
    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case c : {Case{"Track_l7_g0", ": No such file or directory"}, Case{"Track_l9_g0", ": Is a directory"}}) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log(true);
        EXPECT_EQ(Load(c.name), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::vector<engine::LogLine> lines = log.lines();
        const auto error = std::find_if(lines.begin(), lines.end(),
                                        [](const engine::LogLine& l) { return l.level == LogLevel::Error; });
        // Only the end is compared, since what comes before it may differ from machine to machine;
        // the reasons are the system's own error texts.
        EXPECT_TRUE(error->message.ends_with(std::string(c.reason) + "\n Cannot open file.")) << error->message;
    }
}

TEST_F(GhostFiles, TruncatedFileLogsTheReadFailureAndHandsBackWhatWasRead) {
    struct Case {
        std::size_t length;
        bool hasTime;
        bool hasRate;
    };
    const std::vector<std::uint8_t> whole = GhostFileFormat::Encode(0.2f, 10.0f, THREE_FRAMES);
    // Length 11 ends inside the rate and 19 inside the frame count. 116 - 4 = 112 cuts off just
    // the last frame's mask, and all frames are dropped even so.
    for (const Case c : {Case{11, true, false}, Case{19, true, true}, Case{whole.size() - 4, true, true}}) {
        SCOPED_TRACE(c.length);
        WriteGhostFile("Track_l8_g0",
                       std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(c.length)));
        engine::LogCapture log(true);
        const auto run = Load("Track_l8_g0");
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->m_fileName, "Track_l8_g0");
        // Exact comparison works because a 32-bit float widened to 64 bits narrows back to the
        // same value.
        EXPECT_EQ(run->m_recordingTime, c.hasTime ? 0.2f : 0.0f);
        EXPECT_EQ(run->m_frameRate, c.hasRate ? 10.0f : 0.0f);
        EXPECT_FALSE(run->m_frames.has_value());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "end of data"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, ".\n Cannot read from file."));
    }
}

TEST_F(GhostFiles, LoadingANameThatLeavesTheGhostFolderIsRefused) {
    WriteGhostFile("../secret", GhostFileFormat::Encode(1, 10, THREE_FRAMES));
    engine::LogCapture log(true);
    // A relative path, an absolute one, and one that enters a subfolder before climbing out. The
    // target was written above, so it is the name that is turned down, not a missing file.
    for (const std::string& name :
         {std::string("../secret"), (ghostFolder().parent_path() / "secret").string(), std::string("x/../../secret")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(name), nullptr);
    }
    // One error for each of the three names.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\n Cannot open file."));
}

TEST_F(GhostFiles, LoadWithoutACallbackIsACallerError) {
    WriteRun("Track_l1_g0");
    EXPECT_THROW(manager().LoadGhostData("Track_l1_g0", nullptr), std::invalid_argument);
}

TEST_F(GhostFiles, RandomLoadUsesTheNextNameOfTheShuffledList) {
    WriteRun("Track_l1_g0");
    // With a single file the shuffle has one possible result, so the name is known in advance.
    manager().BuildRandomisedListOfFilenamesForLevel(1);
    std::string loaded;
    manager().LoadRandomGhostData(
        [&](std::shared_ptr<const GhostManager::GhostData> run) { loaded = run->m_fileName; });
    EXPECT_EQ(loaded, "Track_l1_g0");
}

}  // namespace
