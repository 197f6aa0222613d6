#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefs {

// Far above any real store; a larger file is taken for damage rather than read into memory.
constexpr std::size_t MAX_STORE_BYTES = 64 * 1024 * 1024;

struct FileContents {
    // Nothing exists under that path.
    bool missing = false;
    std::string bytes;
    // The OS error when the file exists but could not be read; empty otherwise.
    std::string error;
    // Why what is there cannot be a store (not a regular file, larger than maxBytes); empty
    // otherwise. Nothing of it was read.
    std::string refused;
};

// Reads a regular file of at most maxBytes. Never blocks on what is not a regular file (a named
// pipe, a device) and never reads one.
FileContents ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = MAX_STORE_BYTES);

struct WriteFailure {
    // What failed, naming the file and the OS error.
    std::string what;
    // The OS error alone, the same whichever file or step it was.
    std::string reason;
};

// Replaces path with bytes so that a crash leaves either the old or the new file: writes a
// temporary file of its own ("<path>.tmp-" and a unique suffix, created exclusively, mode 0600)
// in the same directory, syncs it, renames it over path and syncs the directory, creating the
// directory first if needed. Another writer's temporary file is never touched. On failure path is
// untouched and the temporary file is removed.
std::optional<WriteFailure> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that saves of path interrupted by a crash left behind. Only for a
// caller that has the directory to itself (it holds the data dir's lock).
void RemoveLeftoverTemporaries(const std::filesystem::path& path);

struct MovedAside {
    std::filesystem::path movedTo;
    // What failed; empty when the file was moved.
    std::string error;
};

// Renames path to "<path>.bad-<unixSeconds>", or to "<path>.bad-<unixSeconds>-<n>" with the
// smallest n from 1 that names no existing file, so earlier damaged copies are never overwritten.
MovedAside MoveAside(const std::filesystem::path& path, std::int64_t unixSeconds);

}  // namespace engine::prefs
