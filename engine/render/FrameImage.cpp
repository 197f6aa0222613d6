#include "engine/render/FrameImage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include <stb_image_write.h>

namespace engine {

void WritePng(const FrameImage& image, const std::filesystem::path& file) {
    if (image.empty()) throw std::runtime_error("no frame to write to " + file.string());
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    if (image.rgba.size() != rowBytes * static_cast<std::size_t>(image.height))
        throw std::runtime_error("frame size does not match its pixels; not writing " + file.string());
    // A negative stride walks the bottom-up rows from the last one, so the file comes out top first.
    const std::uint8_t* lastRow = image.rgba.data() + rowBytes * static_cast<std::size_t>(image.height - 1);
    // Encoded in memory and written here, because the library's own file writer reports success
    // when the bytes do not reach the disk (a full one, /dev/full).
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, lastRow, -static_cast<int>(rowBytes)))
        throw std::runtime_error("cannot encode the frame for " + file.string());
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    const int error = errno;
    if (std::fclose(out) != 0 || !written)
        throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(written ? errno : error));
}

}  // namespace engine
