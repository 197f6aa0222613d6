/*
 * Sends each message to the live captures, to stderr and to the open log file. One process-wide
 * LogState holds the file, the quiet flag and the capture list, and its mutex guards these as well
 * as the lines stored in every capture. Log::Write does all the delivery under that lock, so lines
 * from different threads do not mix. The mutex is not recursive: nothing that logs may be called
 * while it is held.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::filesystem::path filePath;
    bool quiet = false;
    // Not owned; each LogCapture adds its address when built and removes it when destroyed.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

// A link planted under the log's name would make the game append to whatever file it names, so
// none is followed.
std::FILE* OpenForAppending(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "a");
    if (file == nullptr) {
        // close may change errno, and OpenFile still needs the reason fdopen failed.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);

    bool silenced = state.quiet;
    // Captures record before the early return below, so silence never costs them a line. A single
    // quiet capture is enough to silence stderr for all.
    for (LogCapture* capture : state.captures) {
        capture->Record(level, message);
        silenced = silenced || capture->m_quiet;
    }
    if (silenced && state.file == nullptr) {
        return;
    }

    const std::string_view name = LogLevelName(level);
    std::string line;
    // The 4 covers "[", "] " and the newline.
    line.reserve(name.size() + message.size() + 4);
    line.append("[").append(name).append("] ").append(message).append("\n");
    if (!silenced) {
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (state.file != nullptr) {
        std::fwrite(line.data(), 1, line.size(), state.file);
        // Flushed per line so the log survives a crash right after it.
        std::fflush(state.file);
    }
}

bool Log::OpenFile(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = dataDir / "cellbreak.log";
    // Carries the reason out of the locked block, because Error takes the same mutex and would
    // deadlock inside it.
    std::string failure;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        // The old file is closed before the new one is tried, so after a failure no file is open,
        // not even the earlier one.
        if (state.file != nullptr) {
            std::fclose(state.file);
            state.file = nullptr;
            state.filePath.clear();
        }
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (ec) {
            failure = ec.message();
        } else if (std::FILE* file = OpenForAppending(path)) {
            state.file = file;
            state.filePath = path;
        } else {
            failure = std::strerror(errno);
        }
    }
    if (!failure.empty()) {
        Error("Log: cannot open " + path.string() + ": " + failure);
        return false;
    }
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    state.filePath.clear();
}

std::filesystem::path Log::FilePath() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.filePath;
}

void Log::SetQuiet(bool quiet) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.quiet = quiet;
}

LogCapture::LogCapture(bool quiet) : m_quiet(quiet) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Removal is by address, so captures may end in any order.
    std::erase(state.captures, this);
}

// Takes no lock: Log::Write calls it with the mutex already held.
void LogCapture::Record(LogLevel level, std::string_view message) {
    m_lines.push_back(LogLine{level, std::string(message)});
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(State().mutex);
    // The copy is made under the lock, so the caller can read it while other threads keep logging.
    return m_lines;
}

bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogLine& line) {
        return line.level == level && line.message.find(substring) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    return static_cast<std::size_t>(
        std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& line) { return line.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    m_lines.clear();
}

}  // namespace engine
