#include "engine/render/FrameImage.h"

#include <stdexcept>

#include <stb_image_write.h>

namespace engine {

void WritePng(const FrameImage& image, const std::filesystem::path& file) {
    if (image.empty()) throw std::runtime_error("no frame to write to " + file.string());
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    if (image.rgba.size() != rowBytes * static_cast<std::size_t>(image.height))
        throw std::runtime_error("frame size does not match its pixels; not writing " + file.string());
    // A negative stride walks the bottom-up rows from the last one, so the file comes out top first.
    const std::uint8_t* lastRow = image.rgba.data() + rowBytes * static_cast<std::size_t>(image.height - 1);
    const int written = stbi_write_png(file.c_str(), image.width, image.height, 4, lastRow, -static_cast<int>(rowBytes));
    if (!written) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace engine
