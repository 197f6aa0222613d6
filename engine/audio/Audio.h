#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class AudioMode {
    Auto,  // OpenAL Soft when a device opens, the null back-end otherwise
    Null,  // always the null back-end (headless runs, tests)
};

// The process's audio output. Main thread only.
class Audio {
public:
    // Replaces any back-end already running (its voices are gone with it).
    static void Init(AudioMode mode = AudioMode::Auto);
    static bool IsInitialised();
    // Throws std::logic_error before Init.
    static AudioBackend& Backend();
    // Once per frame with the real (unscaled) frame time: snapshot transitions of the attached
    // mixers, then the back-end's clock and voices.
    static void Update(float unscaledDeltaSeconds);
    static void Shutdown();

    // Mixers whose snapshot transitions Update drives; held weakly.
    static void AttachMixer(const std::shared_ptr<AudioMixer>& mixer);

    // Plays the clip once at the given volume through no mixer group, then frees its voice.
    // Playback is not positional: the position is accepted and not used. Nothing for a null clip.
    static void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vector3& position = {},
                                float volume = 1.0f);
};

}  // namespace engine
