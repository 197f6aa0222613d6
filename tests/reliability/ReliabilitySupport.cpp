/*
 * Runs the game as a child process and gathers what it prints and how it ends. The constructor
 * forks and leaves the parent with the read end of a pipe; WaitForOutput and Wait both draw on it
 * through ReadSome, which appends to one shared buffer. Wait also reaps the child, after which the
 * destructor only has the pipe to close.
 */
#include "reliability/ReliabilitySupport.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace reliability {

RunningProgram::RunningProgram(const std::string& arguments, const std::string& shellSetUp) {
    // With "ulimit -f 0" as set-up the shell gets "ulimit -f 0; exec <binary> <arguments>"; the
    // exec keeps the pid, so signals reach the game and not a shell.
    const std::string command =
        shellSetUp + (shellSetUp.empty() ? "" : "; ") + "exec " + CELLBREAK_BINARY + " " + arguments;
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    m_pid = ::fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    // Both sides close the ends they don't use: while the parent held a write end, read would
    // never report the end of the output.
    if (m_pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    m_fd = fds[0];
}

RunningProgram::~RunningProgram() {
    // Once reaped, the pid may belong to another process, so it must not be signalled again.
    if (!m_reaped) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_fd >= 0) ::close(m_fd);
}

void RunningProgram::Signal(int signal) const { ::kill(m_pid, signal); }

bool RunningProgram::ReadSome(std::chrono::milliseconds timeout) {
    pollfd ready{m_fd, POLLIN, 0};
    // A quiet interval also returns true: only the end of the output or a read error gives false,
    // and callers keep their own deadlines.
    if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return true;
    char buffer[4096];
    const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
    if (count <= 0) return false;
    m_output.append(buffer, static_cast<std::size_t>(count));
    return true;
}

bool RunningProgram::WaitForOutput(std::string_view text, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The whole buffer is searched each time, so text that arrived earlier or was split across two
    // reads is still found.
    while (m_output.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !ReadSome(std::chrono::milliseconds(100))) return false;
    }
    return true;
}

ProgramRun RunningProgram::Wait(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ReadSome(std::chrono::milliseconds(100))) {
        if (std::chrono::steady_clock::now() > deadline) {
            m_output += "\n[test] still running after " + std::to_string(timeout.count()) + " s; killed\n";
            ::kill(m_pid, SIGKILL);
            break;
        }
    }
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_reaped = true;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0, m_output};
}

ProgramRun RunCellbreak(const std::string& arguments, const std::string& shellSetUp) {
    return RunningProgram(arguments, shellSetUp).Wait();
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace reliability
