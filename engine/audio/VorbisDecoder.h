#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/DecodedAudio.h"

namespace engine {

// Ogg Vorbis, mono or stereo. Throws std::runtime_error when the data is not decodable.
DecodedAudio DecodeVorbis(std::span<const std::uint8_t> bytes);

bool LooksLikeOgg(std::span<const std::uint8_t> bytes);

}  // namespace engine
