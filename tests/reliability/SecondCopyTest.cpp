/*
 * Checks that one data folder serves one running game at a time, and that the claim on it ends
 * with the process. The first test starts a second copy while the first is still playing and
 * expects it to be refused; the other kills a copy outright and expects the next to run normally.
 */
#include <signal.h>

#include <string>

#include <gtest/gtest.h>

#include "reliability/ReliabilitySupport.h"
#include "reliability/StoredValues.h"

using reliability::ProgramRun;
using reliability::RunningProgram;

namespace {

// Long enough that a copy is still playing when the test is done with it.
std::string LongAutoplay(const std::filesystem::path& dataDir) {
    return "--headless --autoplay --levels 100000 --data-dir " + dataDir.string();
}

TEST(SecondCopyTest, IsTurnedAwayInOneLineWithoutTouchingTheFolder) {
    reliability::ScratchDir scratch("second-copy");
    const auto dataDir = scratch.path() / "data";
    RunningProgram first(LongAutoplay(dataDir));
    // A completed level shows that the first copy is well past start-up before the second one
    // tries the same folder.
    ASSERT_TRUE(first.WaitForOutput("level 1: complete in ")) << first.output();

    const ProgramRun second =
        reliability::RunCellbreak("--headless --autoplay --levels 1 --data-dir " + dataDir.string());
    EXPECT_EQ(second.exitCode, 2) << second.output;
    // Any reading or writing of the folder would have logged its own lines.
    EXPECT_EQ(second.output, "cellbreak: " + dataDir.string() + ": folder in use by another cellbreak\n");
    EXPECT_EQ(reliability::ReadFile(dataDir / "cellbreak.log").find("folder in use"), std::string::npos);

    // The first copy is stopped and waited for before its stored level is read, so its last save
    // is already on disk.
    first.Signal(SIGTERM);
    const ProgramRun firstRun = first.Wait();
    EXPECT_EQ(firstRun.signal, 0) << firstRun.output;
    EXPECT_GE(reliability::StoredInt(dataDir, "BUCKET_GAMEPLAYSUBMODULE", "progress_manager_level").value_or(0), 2)
        << "the first copy's progress is its own";
}

TEST(SecondCopyTest, AKilledCopyLeavesNothingThatBlocksTheNext) {
    reliability::ScratchDir scratch("killed-copy");
    const auto dataDir = scratch.path() / "data";
    {
        RunningProgram killed(LongAutoplay(dataDir));
        ASSERT_TRUE(killed.WaitForOutput("level 0: complete in ")) << killed.output();
        killed.Signal(SIGKILL);
        // Wait returns only after the killed process is reaped, so the next copy can't overlap
        // with it.
        EXPECT_EQ(killed.Wait().signal, SIGKILL);
    }
    const ProgramRun next =
        reliability::RunCellbreak("--headless --autoplay --levels 1 --data-dir " + dataDir.string());
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("1 passed, 0 failed"), std::string::npos) << next.output;
}

}  // namespace
