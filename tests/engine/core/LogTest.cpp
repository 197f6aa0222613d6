/*
 * Pins down what the Log service sends to captures, to stderr and to its file. Log is used through
 * static calls, so the quiet flag and the open file are shared state that a test must put back. A
 * LogCapture records lines for as long as it lives, and its flag decides whether they are kept off
 * stderr meanwhile; the file still receives them.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;
using engine::LogLine;

// Gives each test a fresh temporary directory, so log files from different tests or runs cannot
// mix.
class LogFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "cellbreak-log-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters and creates the directory, so it
        // needs a writable buffer. If it fails, dir stays empty.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Comes before the deletion, since a test that stopped half way may have left the file
        // open.
        Log::CloseFile();
        // With an error code, a failed cleanup does not throw.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::string Read(const std::filesystem::path& path) {
        // Binary mode keeps the bytes as written, since the tests compare the whole content
        // including newlines.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir;
};

TEST(LogCaptureTest, RecordsLevelsAndExactTextInOrder) {
    LogCapture capture{true};
    Log::Info("first");
    Log::Error("second line\nthird line\n");
    Log::Warning("");
    // Percent signs and braces must come through untouched, so a message must not be treated as a
    // format string.
    Log::Info("100% {literal} %s");

    const std::vector<LogLine> expected{{LogLevel::Info, "first"},
                                        {LogLevel::Error, "second line\nthird line\n"},
                                        {LogLevel::Warning, ""},
                                        {LogLevel::Info, "100% {literal} %s"}};
    EXPECT_EQ(capture.lines(), expected);
    EXPECT_EQ(capture.Count(LogLevel::Info), 2u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "third"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "third"));

    capture.Clear();
    EXPECT_TRUE(capture.lines().empty());
    // Clear empties the record but does not end the capture.
    Log::Warning("after clear");
    EXPECT_EQ(capture.lines(), (std::vector<LogLine>{{LogLevel::Warning, "after clear"}}));
}

TEST(LogCaptureTest, NestedCapturesSeeTheirOwnLifetime) {
    LogCapture outer{true};
    Log::Info("before");
    {
        LogCapture inner{true};
        Log::Info("during");
        EXPECT_EQ(inner.lines(), (std::vector<LogLine>{{LogLevel::Info, "during"}}));
    }
    Log::Info("after");
    // The outer capture also gets the line logged while the inner one was active, so nesting takes
    // nothing away from it.
    EXPECT_EQ(outer.lines().size(), 3u);
}

TEST(LogCaptureTest, LinesFromManyThreadsAreAllKeptWhole) {
    LogCapture capture{true};
    constexpr int THREADS = 4;
    constexpr int LINES = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < LINES; ++i) Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();

    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(THREADS * LINES));
    std::vector<int> next(THREADS, 0);
    for (const auto& line : lines) {
        // Index 7 is the character right after "thread ". A single digit is enough because the
        // thread numbers run from 0 to 3.
        const int t = line.message[7] - '0';
        // Lines of different threads may mix in any order, but those of one thread must stay in
        // sequence; next[t] is the line number due from thread t.
        EXPECT_EQ(line.message, "thread " + std::to_string(t) + " line " + std::to_string(next[t]++));
    }
}

TEST(LogStderrTest, WritesTaggedLinesUnlessSilenced) {
    testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Warning("two\nlines");
    Log::Error("bad");
    {
        LogCapture quiet{true};
        Log::Error("hidden by capture");
    }
    Log::SetQuiet(true);
    Log::Error("hidden by quiet");
    // The flag is global and would silence later tests in the same process.
    Log::SetQuiet(false);
    {
        LogCapture loud{false};
        Log::Info("still shown");
    }
    // The tag is written once per message, not per line, so "lines" has none, and a newline ends
    // each message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] hello\n[warning] two\nlines\n[error] bad\n[info] still shown\n");
}

TEST_F(LogFileTest, AppendsEveryLineWhileOpen) {
    // Neither directory exists yet, so OpenFile has to create the whole path.
    const auto dataDir = dir / "nested" / "data";
    LogCapture quiet{true};
    Log::Info("not in the file");
    ASSERT_TRUE(Log::OpenFile(dataDir));
    EXPECT_EQ(Log::FilePath(), dataDir / "cellbreak.log");
    Log::Info("one");
    Log::Error("two\nthree");
    Log::CloseFile();
    Log::Warning("after close");
    // An empty path means that no file is open.
    EXPECT_EQ(Log::FilePath(), std::filesystem::path());

    // Reopening appends rather than truncating.
    ASSERT_TRUE(Log::OpenFile(dataDir));
    Log::Warning("again");
    Log::CloseFile();
    EXPECT_EQ(Read(dataDir / "cellbreak.log"), "[info] one\n[error] two\nthree\n[warning] again\n");
}

TEST_F(LogFileTest, UnopenableFileIsReportedOnceAndLoggingGoesOn) {
    // A regular file where a directory is needed makes the open fail for any user, even one whom
    // permissions would not stop.
    std::ofstream(dir / "blocker") << "a regular file";
    const auto dataDir = dir / "blocker" / "data";

    LogCapture capture{true};
    EXPECT_FALSE(Log::OpenFile(dataDir));
    EXPECT_EQ(Log::FilePath(), std::filesystem::path());
    Log::Info("carries on");

    // One line from the failed open and one from Info: logging on without a file must not repeat
    // the error.
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, (dataDir / "cellbreak.log").string()));
    EXPECT_EQ(capture.lines()[1], (LogLine{LogLevel::Info, "carries on"}));
}

}  // namespace
