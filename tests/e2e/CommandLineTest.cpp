/*
 * Runs the program with real command lines and checks its exit code, its output and the files it
 * leaves behind. The tests expect 0 for success, 1 for a run that failed at its task, such as a
 * lost level or an unwritten screenshot, and 2 for bad options or content. Each test has its own
 * temporary folder, so saved progress carries over between runs inside one test but not from one
 * test to another.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/core/save/Base64.h"
#include "framework/core/save/Gzip.h"
#include "e2e/ProgramRun.h"

namespace {

using e2e::ProgramRun;

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The random number keeps tests that run side by side out of each other's folders.
        dir = std::filesystem::temp_directory_path() / ("cellbreak-cli-" + std::to_string(seed()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // `environment` is a list of NAME=value settings for the program alone.
    ProgramRun Cellbreak(const std::string& arguments, const std::string& environment = "") {
        return e2e::RunCellbreak(arguments, environment);
    }
    // SetUp creates just the parent folder; the data folder itself is left for the program to
    // make.
    std::string DataDir() const { return (dir / "data").string(); }

    std::filesystem::path dir;
};

TEST_F(CommandLineTest, HeadlessRunOfTheMainSceneExitsCleanly) {
    const ProgramRun run = Cellbreak("--headless --frames 60 --data-dir " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The log file shows that the run used the folder it was given.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "cellbreak.log"));
}

TEST_F(CommandLineTest, UsageMistakesAndBrokenContentExitWithTwo) {
    std::filesystem::create_directories(dir / "broken" / "Scenes");
    // Well-formed JSON with an unregistered component type, so the run gets past parsing and fails
    // on the content itself.
    std::ofstream(dir / "broken" / "Scenes" / "Main.scene.json")
        << R"({"objects": [{"id": 1, "name": "Gate", "components": [{"type": "NoSuchThing"}]}]})";
    struct Case {
        std::string arguments;
        std::string message;
    };
    // Covers a missing value, a malformed value, an unknown option, an unknown scene and broken
    // content. The last message must name the object, its id and the field, so that an author can
    // find the mistake.
    for (const Case& c :
         {Case{"--frames", "--frames needs a value"}, Case{"--frames zero", "needs a whole number"},
          Case{"--bogus", "unknown option '--bogus'"}, Case{"--scene Nowhere", "no scene named 'Nowhere'"},
          Case{"--assets " + (dir / "broken").string(),
               "object 'Gate' (id 1): field 'type': unknown component type \"NoSuchThing\""}}) {
        const ProgramRun run = Cellbreak("--headless --data-dir " + DataDir() + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

// Only plain decimal seconds within a day of game time per level; no infinity, no exponent, no
// hexadecimal, no sign or space that the C library would quietly take.
TEST_F(CommandLineTest, MaxSecondsTakesOnlyASaneDecimalNumber) {
    // The inner quotes belong to the command line: they let a value with a leading space, and an
    // empty one, arrive as a single argument. 86401 is one second past the limit of 24 * 60 * 60 =
    // 86400.
    for (const std::string refused : {"inf", "nan", "1e400", "1e30", "5e1", "2147483648", "86401", "0", "0.0", "-1",
                                      "+5", "' 5'", "0x10", "1.", ".5", "1,5", "''"}) {
        const ProgramRun run =
            Cellbreak("--headless --autoplay --levels 1 --max-seconds " + refused + " --data-dir " + DataDir());
        EXPECT_EQ(run.exitCode, 2) << refused << "\n" << run.output;
        EXPECT_NE(run.output.find("--max-seconds needs a decimal number of seconds above 0 and at most 86400"),
                  std::string::npos)
            << refused << "\n"
            << run.output;
    }
    // The limit itself is accepted. The run still ends quickly, because the number is a ceiling on
    // the level's time and not a length to play.
    const ProgramRun day = Cellbreak("--headless --autoplay --levels 1 --max-seconds 86400 --data-dir " + DataDir());
    EXPECT_EQ(day.exitCode, 0) << day.output;
    EXPECT_NE(day.output.find("1 passed, 0 failed"), std::string::npos) << day.output;
}

TEST_F(CommandLineTest, AnEmptyFolderNameIsRefused) {
    for (const std::string option : {"--data-dir", "--assets"}) {
        // The quotes pass an empty argument, which differs from leaving the value out: the option
        // has a value, and that value is refused.
        const ProgramRun run = Cellbreak("--headless --frames 1 " + option + " ''");
        EXPECT_EQ(run.exitCode, 2) << option << "\n" << run.output;
        EXPECT_NE(run.output.find(option + " needs a folder, not an empty name"), std::string::npos) << option << "\n"
                                                                                                     << run.output;
    }
}

// In a window through SDL's off-screen driver; machines whose GL cannot be had run headless and
// skip.
TEST_F(CommandLineTest, AScreenshotThatCannotBeWrittenFailsTheRunInOneLine) {
    // On Linux, /dev/full can be opened but fails each write with "no space left", so this reaches
    // the write error and not the open error. Leak detection is turned off because a leak report
    // would change the exit code under the address sanitizer.
    const ProgramRun run = Cellbreak("--frames 3 --screenshot /dev/full --data-dir " + DataDir(),
                                     "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    // Has to come before the exit code check: a headless run has no picture to write, so its
    // result says nothing about screenshots.
    if (run.output.find("running headless") != std::string::npos) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The newline is part of the expected text, so nothing may follow the reason on that line.
    EXPECT_NE(run.output.find("cellbreak: screenshot not written: cannot write /dev/full: No space left on device\n"),
              std::string::npos)
        << run.output;
}

TEST_F(CommandLineTest, LevelIsStoredAsACompressedEnvelopeAndResetForgetsIt) {
    ASSERT_EQ(Cellbreak("--headless --frames 30 --level 3 --data-dir " + DataDir()).exitCode, 0);
    // Unwraps the stored progress layer by layer: the preferences file holds a string, that string
    // is a JSON envelope, and its data field is Base64 over gzip over JSON. The file is read anew
    // on each call, so the same lambda serves before and after the reset.
    auto progress = [&] {
        std::ifstream in(dir / "data" / "prefs.json");
        const auto prefs = nlohmann::json::parse(in);
        // A reset may leave no bucket at all; an empty object lets the caller ask for the level
        // key in either case.
        if (!prefs["strings"].contains("BUCKET_GAMEPLAYSUBMODULE")) return nlohmann::json::object();
        const auto envelope = nlohmann::json::parse(prefs["strings"]["BUCKET_GAMEPLAYSUBMODULE"].get<std::string>());
        EXPECT_EQ(envelope["version"], "0.0.1.0");
        EXPECT_EQ(envelope["compressed"], true);
        const auto payload = PXCore::Utils::DecodeBase64(envelope["data"].get<std::string>());
        const auto json = payload ? PXCore::Utils::GzipDecompress(*payload) : std::nullopt;
        return json ? nlohmann::json::parse(*json) : nlohmann::json();
    };
    EXPECT_EQ(progress()["progress_manager_level"], 3);
    // Uses the same data folder as the first run, otherwise there would be no stored level to
    // forget.
    ASSERT_EQ(Cellbreak("--headless --frames 5 --reset-progress --data-dir " + DataDir()).exitCode, 0);
    EXPECT_FALSE(progress().contains("progress_manager_level"));
}

TEST_F(CommandLineTest, HelpAndVersion) {
    const ProgramRun help = Cellbreak("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    const ProgramRun version = Cellbreak("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can match just at the start, so this checks that the
    // output begins with the program's name.
    EXPECT_EQ(version.output.rfind("cellbreak ", 0), 0u);
}

}  // namespace

namespace {

// The first run finishes levels 0 and 1, so the second, given the same folder and no --level, has
// to begin at 2.
TEST_F(CommandLineTest, ASecondRunContinuesWhereTheFirstStopped) {
    ASSERT_EQ(Cellbreak("--headless --autoplay --levels 2 --data-dir " + DataDir()).exitCode, 0);
    const ProgramRun second = Cellbreak("--headless --autoplay --levels 1 --data-dir " + DataDir());
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("level 2: complete in "), std::string::npos) << second.output;
}

TEST_F(CommandLineTest, TheTopLevelIsReportedByItsOwnNumber) {
    // Completing the top level leaves the progress where it was; the report must not count back.
    const ProgramRun run = Cellbreak("--headless --autoplay --levels 1 --level 2147483647 --data-dir " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level 2147483647: complete in "), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, AStuckLevelFailsAtTheDefaultTimeLimit) {
    // The shipped content, with the first part's route leading into the wall behind the player.
    const std::filesystem::path assets = dir / "assets";
    // The scene is edited below, so the test works on a copy and leaves the shared assets as they
    // are for other tests.
    std::filesystem::copy(CELLBREAK_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path start = assets / "Scenes" / "Stages" / "Start.scene.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(start));
    bool rerouted = false;
    for (auto& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        for (auto& component : object["components"])
            if (component["type"] == "AutoplayRoute") {
                // A single waypoint at z = -3 replaces the whole route, so the driver keeps
                // pushing the player towards the wall and the level cannot be finished.
                component["m_waypoints"] = nlohmann::json::array({nlohmann::json::array({0, 0, -3})});
                rerouted = true;
            }
    }
    // If no route was found to change, the level would play normally and the failure expected
    // below would mean nothing.
    ASSERT_TRUE(rerouted);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(start) << scene.dump();

    const ProgramRun run =
        Cellbreak("--headless --autoplay --levels 1 --assets " + assets.string() + " --data-dir " + DataDir());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // No --max-seconds is given, so this pins the default limit at 120 seconds of game time.
    EXPECT_NE(run.output.find("level 0: failed in 120.0 s"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("0 passed, 1 failed"), std::string::npos) << run.output;
}

// Half a second is too short to finish the shipped first level, so this reaches the time limit
// with intact content, unlike the stuck route above.
TEST_F(CommandLineTest, ALevelPastItsTimeLimitFailsTheRun) {
    const ProgramRun run = Cellbreak("--headless --autoplay --levels 1 --max-seconds 0.5 --data-dir " + DataDir());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("level 0: failed in "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("0 passed, 1 failed"), std::string::npos) << run.output;
}

}  // namespace
