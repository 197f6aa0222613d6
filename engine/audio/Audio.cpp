/*
 * Holds one process-wide back-end and a list of weakly held mixers, and passes the frame tick on
 * to both. Init has to come before anything that needs Backend(), which throws otherwise; Update,
 * AttachMixer and Shutdown also work without a back-end. Shutdown drops the mixers too, so they
 * must be attached again afterwards.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    std::vector<std::weak_ptr<AudioMixer>> mixers;
};

AudioState& State() {
    static AudioState state;
    return state;
}

}  // namespace

void Audio::Init(AudioMode mode) {
    AudioState& state = State();
    // The old back-end is destroyed before a new one is opened, so the two never exist side by
    // side. Attached mixers stay attached.
    state.backend.reset();
    if (mode == AudioMode::Auto) {
        std::string error;
        state.backend = OpenALBackend::Open(error);
        if (!state.backend) {
            Log::Warning("Audio: " + error + "; sound is off (null back-end)");
        }
    }
    if (!state.backend) {
        state.backend = std::make_unique<NullAudioBackend>();
    }
}

bool Audio::IsInitialised() { return State().backend != nullptr; }

AudioBackend& Audio::Backend() {
    AudioState& state = State();
    if (!state.backend) {
        throw std::logic_error("audio is used before Audio::Init");
    }
    return *state.backend;
}

void Audio::Update(float unscaledDeltaSeconds) {
    AudioState& state = State();
    std::erase_if(state.mixers, [](const auto& mixer) { return mixer.expired(); });
    // Walks a copy, because a mixer's change listeners run inside its Update and may call
    // AttachMixer, which can reallocate the list.
    for (const auto& weak : std::vector(state.mixers)) {
        if (const auto mixer = weak.lock()) {
            mixer->Update(unscaledDeltaSeconds);
        }
    }
    if (state.backend) {
        state.backend->Update(unscaledDeltaSeconds);
    }
}

void Audio::Shutdown() {
    AudioState& state = State();
    state.backend.reset();
    state.mixers.clear();
}

void Audio::AttachMixer(const std::shared_ptr<AudioMixer>& mixer) {
    auto& mixers = State().mixers;
    const bool attached =
        std::any_of(mixers.begin(), mixers.end(), [&](const auto& weak) { return weak.lock() == mixer; });
    if (mixer && !attached) {
        mixers.push_back(mixer);
    }
}

void Audio::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vector3& /*position*/, float volume) {
    if (!clip) {
        return;
    }
    AudioBackend& backend = Backend();
    const VoiceId voice = backend.CreateVoice(std::move(clip));
    if (voice == 0) {
        return;
    }
    // The gain is set before Play so the sound starts at the requested volume. The release mark
    // leaves the voice for AudioBackend::Update to destroy, as its id is not returned.
    backend.SetGain(voice, volume);
    backend.ReleaseWhenDone(voice);
    backend.Play(voice);
}

}  // namespace engine
