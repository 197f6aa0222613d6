/*
 * Checks that a running game answers each listed signal by quitting in an orderly way instead of
 * dying of it. Both tests start the game as a child process, wait for a line of output showing how
 * far it has got, send the signal and collect the result with Wait. The autoplay test then reads
 * the stored values, which is sound only after Wait, when the child has ended and can write no
 * more.
 */
#include <signal.h>

#include <string>

#include <gtest/gtest.h>

#include "reliability/ReliabilitySupport.h"
#include "reliability/StoredValues.h"

using reliability::ProgramRun;
using reliability::RunningProgram;

namespace {

struct QuitSignal {
    const char* name;
    int signal;
};
void PrintTo(const QuitSignal& row, std::ostream* out) { *out << row.name; }

class QuitSignalTest : public ::testing::TestWithParam<QuitSignal> {};

// A terminal's Ctrl-C, a closed session, a service manager's stop: the game quits as when its
// window is closed, saving on the way out.
TEST_P(QuitSignalTest, AnAutoplayIsCutShortWithItsSummaryItsProgressSavedAndCodeOne) {
    reliability::ScratchDir scratch("quit-signal");
    const auto dataDir = scratch.path() / "data";
    // So many levels at such a limit that the frame budget passes the range of an int.
    RunningProgram game("--headless --autoplay --levels 1000000 --max-seconds 30 --data-dir " + dataDir.string());
    // The signal must not come before level 1 is complete, because the stored level is expected to
    // have reached 2 by the end.
    ASSERT_TRUE(game.WaitForOutput("level 1: complete in ")) << game.output();
    game.Signal(GetParam().signal);
    const ProgramRun run = game.Wait();

    // Had SIGTERM's default action ended the game, Wait would have returned signal 15 and exit
    // code -1.
    EXPECT_EQ(run.signal, 0) << "not killed by it\n" << run.output;
    EXPECT_EQ(run.exitCode, 1) << "a check cut short did not pass\n" << run.output;
    EXPECT_NE(run.output.find(" passed, 0 failed\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(std::string("cellbreak: quit on ") + GetParam().name + "\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(reliability::StoredInt(dataDir, "BUCKET_USE_STATS", "stats_boot_count"), 1);
    // The game may finish more levels before it handles the signal, so 2 is a lower bound; a
    // missing value becomes 0 and fails.
    EXPECT_GE(reliability::StoredInt(dataDir, "BUCKET_GAMEPLAYSUBMODULE", "progress_manager_level").value_or(0), 2);
}

TEST_P(QuitSignalTest, APlainRunQuitsWithCodeZero) {
    reliability::ScratchDir scratch("quit-signal-plain");
    const auto dataDir = scratch.path() / "data";
    RunningProgram game("--headless --frames 2000000000 --data-dir " + dataDir.string());
    ASSERT_TRUE(game.WaitForOutput("starting empty")) << game.output();
    game.Signal(GetParam().signal);
    const ProgramRun run = game.Wait();
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("cellbreak: quit on ") + GetParam().name + "\n"), std::string::npos)
        << run.output;
}

// The last argument names each case after its signal, so a failure reads as .../SIGHUP rather than
// .../2.
INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest,
                         ::testing::Values(QuitSignal{"SIGTERM", SIGTERM}, QuitSignal{"SIGINT", SIGINT},
                                           QuitSignal{"SIGHUP", SIGHUP}, QuitSignal{"SIGQUIT", SIGQUIT}),
                         [](const ::testing::TestParamInfo<QuitSignal>& info) { return std::string(info.param.name); });

}  // namespace
