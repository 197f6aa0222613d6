#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// 16-bit PCM as the decoders hand it over: interleaved frames of one or two channels.
struct DecodedAudio {
    int channels = 0;
    int frequency = 0;
    std::vector<std::int16_t> samples;
};

}  // namespace engine
