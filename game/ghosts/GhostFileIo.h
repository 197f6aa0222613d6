#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// Whole-file reads and writes of ghost files. Failures throw GhostIoError with the failing step
// (Open / Read, Create / Write) and the system's reason.
class GhostFileIo {
public:
    GhostFileIo() = delete;

    static std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path);
    // Creates the folder when missing, then creates or overwrites the file.
    static void WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
};
