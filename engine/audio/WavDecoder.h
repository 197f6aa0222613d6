#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/DecodedAudio.h"

namespace engine {

// RIFF/WAVE with PCM 8-bit (unsigned), PCM 16-bit or IEEE float 32-bit samples, mono or stereo,
// plain or WAVE_FORMAT_EXTENSIBLE. Throws std::runtime_error saying what is wrong with the data.
DecodedAudio DecodeWav(std::span<const std::uint8_t> bytes);

bool LooksLikeWav(std::span<const std::uint8_t> bytes);

}  // namespace engine
