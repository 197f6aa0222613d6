#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/ScratchDir.h"

namespace reliability {

using ::ScratchDir;

struct ProgramRun {
    int exitCode;        // -1 when the program did not exit normally (a crash, a signal)
    int signal;          // the signal that ended it, 0 when it exited
    std::string output;  // stdout and stderr together
};

// The game binary running as a child process, its stdout and stderr read through one pipe. The
// arguments are paths without spaces. `shellSetUp` runs in the child's shell first (a `ulimit`, a
// `cd`, an `unset`); the game then replaces the shell, so pid() is the game's own.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& arguments, const std::string& shellSetUp = "");
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return m_pid; }
    void Signal(int signal) const;
    // Reads output until it contains `text`; false when the program ended or the time ran out first.
    bool WaitForOutput(std::string_view text, std::chrono::seconds timeout = std::chrono::seconds(60));
    // Reads the rest of the output and waits for the end. A program still running after the
    // timeout is killed, so a hang fails the test instead of stopping the suite.
    ProgramRun Wait(std::chrono::seconds timeout = std::chrono::seconds(100));
    const std::string& output() const { return m_output; }

private:
    // Reads what is there within `timeout`; false at the end of the output.
    bool ReadSome(std::chrono::milliseconds timeout);

    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_reaped = false;
    std::string m_output;
};

// Runs the game binary with the given arguments and waits for it.
ProgramRun RunCellbreak(const std::string& arguments, const std::string& shellSetUp = "");

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace reliability
