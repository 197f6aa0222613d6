#pragma once

#include <filesystem>
#include <string>

namespace reliability {

// A private folder under the system's temporary directory, removed with everything in it.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& purpose);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct ProgramRun {
    int exitCode;        // -1 when the program did not exit normally (a crash)
    std::string output;  // stdout and stderr together
};

// Runs the game binary with the given arguments (paths without spaces) and waits for it.
ProgramRun RunCellbreak(const std::string& arguments);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace reliability
