/*
 * Turns a whole in-memory Ogg Vorbis stream into interleaved 16-bit samples through stb_vorbis,
 * rejecting what it cannot decode or what is not mono or stereo.
 */
#include "engine/audio/VorbisDecoder.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

// libstb.a carries the decoder itself; only the declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

bool LooksLikeOgg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

DecodedAudio DecodeVorbis(std::span<const std::uint8_t> bytes) {
    // stb_vorbis takes the length as an int, so a larger size would be cut by the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::runtime_error("Ogg Vorbis data is too large");
    }
    int channels = 0;
    int frequency = 0;
    short* output = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &frequency, &output);
    // Takes over the malloc'ed output before any check, so the throws below free it too.
    const std::unique_ptr<short, decltype(&std::free)> owned(output, &std::free);
    if (frames < 0 || output == nullptr) {
        throw std::runtime_error("not a decodable Ogg Vorbis stream");
    }
    if (channels < 1 || channels > 2) {
        throw std::runtime_error("unsupported channel count " + std::to_string(channels));
    }
    DecodedAudio audio;
    audio.channels = channels;
    audio.frequency = frequency;
    // The frame count is per channel: 1000 stereo frames are 2000 samples.
    audio.samples.assign(output, output + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    return audio;
}

}  // namespace engine
