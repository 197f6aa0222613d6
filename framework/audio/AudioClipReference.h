#pragma once

#include <memory>

#include "engine/assets/Fields.h"
#include "engine/audio/AudioClip.h"

namespace PXAudio {

// A clip as content names it, with the volume it is meant to be heard at. Without a clip it plays
// nothing.
struct AudioClipReference {
    std::shared_ptr<const engine::AudioClip> audioClip;
    float volume = 1.0f;

    void Reflect(engine::Fields& f) {
        f("audioClip", audioClip);
        f("volume", volume);
    }
};

}  // namespace PXAudio
