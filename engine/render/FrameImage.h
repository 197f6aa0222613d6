#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// An RGBA8 picture with its rows bottom-up, the order a GPU read-back delivers them.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

// Writes the image as a PNG, top row first. Throws std::runtime_error naming the file when the image
// is empty or malformed, or the file cannot be written.
void WritePng(const FrameImage& image, const std::filesystem::path& file);

}  // namespace engine
