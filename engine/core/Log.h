#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error": the tag written in front of every line.
std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;

    bool operator==(const LogLine&) const = default;
};

// The engine log. Every line goes to stderr as "[level] message" and, once a file is open, is
// appended to <dataDir>/cellbreak.log. Messages are written exactly as given, newlines included.
// Safe to call from any thread.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Creates dataDir if needed and appends to cellbreak.log there from now on. A file that cannot
    // be opened is reported once on stderr and logging goes on without it; returns false then.
    static bool OpenFile(const std::filesystem::path& dataDir);
    static void CloseFile();
    // The open log file, or an empty path when there is none.
    static std::filesystem::path FilePath();

    // Silences stderr (benchmarks); the file and captures still receive every line.
    static void SetQuiet(bool quiet);
};

// Records every logged line while alive, in order, for tests. Captures may nest; each one sees
// every line logged during its lifetime. A quiet capture also keeps stderr silent meanwhile.
class LogCapture {
public:
    explicit LogCapture(bool quiet = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool Contains(LogLevel level, std::string_view substring) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Record(LogLevel level, std::string_view message);

    bool m_quiet;
    std::vector<LogLine> m_lines;
};

}  // namespace engine
