#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefs {

struct FileContents {
    // Nothing exists under that path.
    bool missing = false;
    std::string bytes;
    // The OS error when the file exists but could not be read; empty otherwise.
    std::string error;
};

FileContents ReadWholeFile(const std::filesystem::path& path);

// Replaces path with bytes so that a crash leaves either the old or the new file: writes
// "<path>.tmp" (mode 0600), syncs it, renames it over path and syncs the directory, creating the
// directory first if needed. Returns what failed, naming the file and the OS error, or nothing.
// On failure path is untouched and the temporary file is removed.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

struct MovedAside {
    std::filesystem::path movedTo;
    // What failed; empty when the file was moved.
    std::string error;
};

// Renames path to "<path>.bad-<unixSeconds>", or to "<path>.bad-<unixSeconds>-<n>" with the
// smallest n from 1 that names no existing file, so earlier damaged copies are never overwritten.
MovedAside MoveAside(const std::filesystem::path& path, std::int64_t unixSeconds);

}  // namespace engine::prefs
