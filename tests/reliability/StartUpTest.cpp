/*
 * Runs the program from its command line in a broken or unusual environment and judges it by exit
 * code and printed output. Each test prepares its own scratch folder first, then starts the game
 * through RunCellbreak, and last looks at the text or at the files left behind. Where the game
 * cannot start, it must end with exit code 2 and a single line saying why.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "reliability/ReliabilitySupport.h"

using reliability::ProgramRun;
using reliability::RunCellbreak;

namespace {

// Counts newline characters, so a result of 1 means one line that is also ended.
std::size_t Lines(const std::string& output) {
    return static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n'));
}

// The shipped content seen through links, with one more link inside that leads to itself.
TEST(StartUpTest, ALinkLoopInTheAssetsIsAContentErrorInOneLine) {
    reliability::ScratchDir scratch("asset-loop");
    const auto assets = scratch.path() / "assets";
    std::filesystem::create_directories(assets);
    // Linking entry by entry leaves the assets folder itself a real one, so the looping link is
    // added there and not in the source tree.
    for (const auto& entry : std::filesystem::directory_iterator(CELLBREAK_TEST_ASSETS))
        std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
    // A relative target is resolved from the link's own folder, so this link names itself.
    std::filesystem::create_symlink("Loop.prefab.json", assets / "Loop.prefab.json");

    const auto dataDir = scratch.path() / "data";
    const ProgramRun run = RunCellbreak("--headless --assets " + assets.string() + " --data-dir " + dataDir.string());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // rfind with position 0 can match only at the start, which makes this a starts-with check.
    EXPECT_EQ(run.output.rfind("cellbreak: cannot read the content in " + assets.string() + ": ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("Too many levels of symbolic links"), std::string::npos) << run.output;
    EXPECT_EQ(Lines(run.output), 1u) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dataDir)) << "the game never started";
}

// Without HOME, XDG_DATA_HOME and a working directory there is no default folder for progress.
TEST(StartUpTest, WithNoDefaultDataDirHelpWorksAndARunSaysWhatIsMissing) {
    reliability::ScratchDir scratch("no-home");
    const auto gone = scratch.path() / "gone";
    // The shell enters a folder and then removes it, so the program has no valid working
    // directory. As the folder is gone afterwards, the same steps work for each run.
    const std::string nowhere = "mkdir " + gone.string() + " && cd " + gone.string() + " && rmdir " + gone.string() +
                                " && unset HOME XDG_DATA_HOME";

    const ProgramRun help = RunCellbreak("--help", nowhere);
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("--data-dir DIR"), std::string::npos) << help.output;

    const ProgramRun run = RunCellbreak("--headless --frames 1", nowhere);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(run.output.rfind("cellbreak: no folder for progress: HOME and XDG_DATA_HOME are unset", 0), 0u)
        << run.output;
    EXPECT_NE(run.output.find("give one with --data-dir"), std::string::npos) << run.output;
    EXPECT_EQ(Lines(run.output), 1u) << run.output;

    const ProgramRun given =
        RunCellbreak("--headless --frames 1 --data-dir " + (scratch.path() / "data").string(), nowhere);
    EXPECT_EQ(given.exitCode, 0) << given.output;
}

// A link planted as the log would make the game append to whatever file it names.
TEST(StartUpTest, TheLogIsNeverOpenedThroughALink) {
    reliability::ScratchDir scratch("log-link");
    const auto dataDir = scratch.path() / "data";
    const auto victim = scratch.path() / "victim.txt";
    reliability::WriteFile(victim, "keep me\n");
    std::filesystem::create_directories(dataDir);
    std::filesystem::create_symlink(victim, dataDir / "cellbreak.log");

    const ProgramRun run = RunCellbreak("--headless --autoplay --levels 1 --data-dir " + dataDir.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(reliability::ReadFile(victim), "keep me\n");
    // The link leads to a plain file, not in a circle: on Linux an open that refuses a link as the
    // last part of the path reports this same text.
    EXPECT_NE(run.output.find("[error] Log: cannot open " + (dataDir / "cellbreak.log").string() +
                              ": Too many levels of symbolic links\n"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::is_symlink(dataDir / "cellbreak.log"));
}

}  // namespace
