#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/ghosts/GhostData.h"

// The ghost file: little-endian, no magic or version.
//   0   f64  recording time (seconds)
//   8   f64  frame rate (samples per second)
//   16  i32  N, the frame count
//   20  N × 8 f32: position x y z, rotation x y z w, event mask as a float value
class GhostFileFormat {
public:
    GhostFileFormat() = delete;

    static constexpr std::size_t HEADER_SIZE = 20;
    static constexpr int FLOATS_PER_FRAME = 8;
    static constexpr std::size_t FRAME_BYTES = FLOATS_PER_FRAME * sizeof(float);

    static std::vector<float> FramesToFloats(const std::vector<GhostFrame>& frames);
    // Throws std::invalid_argument when numFrames < 0 or floats holds fewer than 8 × numFrames numbers.
    static std::vector<GhostFrame> FloatsToFrames(std::span<const float> floats, int numFrames);

    // The stored float back to its integer mask by truncation toward zero; values from 2^31 up to
    // 2^32 keep their bit pattern (bit 31 comes back as bit 31). Non-finite or larger values give 0.
    static std::int32_t MaskFromFloat(float stored);

    static std::vector<std::uint8_t> Encode(float recordingTime, float frameRate,
                                            const std::vector<GhostFrame>& frames);

    // Fills run in file order (recording time, frame rate, then the frames); throws GhostIoError
    // where the bytes run out or the frame count is negative, leaving the fields read so far set.
    static void Decode(std::span<const std::uint8_t> bytes, GhostRunData& run);
};
