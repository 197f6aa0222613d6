/*
 * Compares a rendered frame with a golden image pixel by pixel and explains a mismatch in words
 * and as a picture. Images are RGBA bytes with the bottom row first; ReadPng turns files into that
 * order, so its result can go straight into Compare.
 */
#include "look/ImageComparison.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <stb_image.h>

namespace look {

namespace {

// Alpha is left out. The bytes widen to int before the subtraction, so 10 - 250 gives -240 and
// does not wrap.
int WorstChannel(const std::uint8_t* a, const std::uint8_t* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

}  // namespace

std::string Difference::Describe() const {
    std::ostringstream out;
    if (!sameSize) return "the frame and the golden image differ in size";
    out << differing << " of " << total << " pixels (" << share() * 100.0 << " %, at most "
        << kMostDifferingShare * 100.0 << " % allowed) differ by more than " << kChannelTolerance
        << "; the worst channel by " << worstChannel;
    return out.str();
}

Difference Compare(const engine::FrameImage& actual, const engine::FrameImage& expected) {
    Difference d;
    // The buffer sizes are checked too, because the loop below indexes both images by the length
    // of one.
    d.sameSize = actual.width == expected.width && actual.height == expected.height &&
                 actual.rgba.size() == expected.rgba.size();
    if (!d.sameSize) return d;
    d.total = static_cast<long long>(actual.width) * actual.height;
    for (std::size_t i = 0; i < actual.rgba.size(); i += 4) {
        const int worst = WorstChannel(&actual.rgba[i], &expected.rgba[i]);
        d.worstChannel = std::max(d.worstChannel, worst);
        // A pixel that is off by exactly the tolerance still counts as equal; the comparison adds
        // 0 or 1.
        d.differing += worst > Difference::kChannelTolerance;
    }
    return d;
}

engine::FrameImage DifferenceImage(const engine::FrameImage& actual, const engine::FrameImage& expected) {
    engine::FrameImage out = expected;
    if (actual.rgba.size() != expected.rgba.size()) return out;
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        const bool differs = WorstChannel(&actual.rgba[i], &expected.rgba[i]) > Difference::kChannelTolerance;
        // Differing pixels become pure red. The others fade to 128 plus a quarter of the golden
        // value, so 200 becomes 178 and the red stands out.
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] = static_cast<std::uint8_t>(differs ? (c == 0 ? 255 : 0) : 128 + out.rgba[i + c] / 4);
        out.rgba[i + 3] = 255;
    }
    return out;
}

engine::FrameImage ReadPng(const std::filesystem::path& file) {
    engine::FrameImage image;
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.c_str(), &width, &height, &channels, 4),
                                                     stbi_image_free);
    // An unreadable file gives an image without pixels, which Compare reports as a difference in
    // size against a real frame.
    if (!pixels) return image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel hold for every file, since the load asks for four channels; channels
    // receives the file's own count.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(height));
    // The file stores the top row first; a frame the bottom row.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.get() + rowBytes * static_cast<std::size_t>(height - 1 - y), rowBytes,
                    image.rgba.data() + rowBytes * static_cast<std::size_t>(y));
    return image;
}

}  // namespace look
