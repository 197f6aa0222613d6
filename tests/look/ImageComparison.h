#pragma once

#include <filesystem>
#include <string>

#include "engine/render/FrameImage.h"

namespace look {

// How far a frame is from its golden image: pixels whose colour differs by more than a software
// rasteriser's rounding and the share of the picture they make up.
struct Difference {
    // A channel may be this far off (of 255) before its pixel counts as different.
    static constexpr int kChannelTolerance = 24;
    // At most this share of the pixels may differ: a shadow, a texture or a panel lost or moved
    // is far more.
    static constexpr double kMostDifferingShare = 0.005;

    bool sameSize = false;
    long long differing = 0;
    long long total = 0;
    int worstChannel = 0;

    double share() const { return total > 0 ? static_cast<double>(differing) / static_cast<double>(total) : 1.0; }
    bool Acceptable() const { return sameSize && share() <= kMostDifferingShare; }
    std::string Describe() const;
};

Difference Compare(const engine::FrameImage& actual, const engine::FrameImage& expected);
// Differing pixels in red over a faded copy of the expected picture.
engine::FrameImage DifferenceImage(const engine::FrameImage& actual, const engine::FrameImage& expected);
// Rows bottom-up like a frame; empty when the file is missing or unreadable.
engine::FrameImage ReadPng(const std::filesystem::path& file);

}  // namespace look
