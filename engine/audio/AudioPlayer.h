#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// A sound source without a scene object: a clip with volume, pitch and loop flag, routed to a
// mixer group. The gain heard is volume × the group's effective gain, kept up to date as the
// mixer changes. One-shots play on voices of their own over the main sound; they follow the
// player's volume, pitch, pause and stop. Uses Audio::Backend(), so Audio::Init comes first.
class AudioPlayer {
public:
    AudioPlayer() = default;
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // A different clip stops the main sound.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float volume() const { return m_volume; }
    // Below 0 counts as 0.
    void SetPitch(float pitch);
    float pitch() const { return m_pitch; }
    void SetLoop(bool loop);
    bool loop() const { return m_loop; }
    // std::nullopt routes straight to the output.
    void SetOutputGroup(std::optional<AudioMixerGroup> group);
    const std::optional<AudioMixerGroup>& outputGroup() const { return m_group; }
    // What the main voice gets: volume × the output group's effective gain.
    float appliedGain() const;

    // (Re)starts the clip from its beginning after delaySamples at the output rate. Without a clip
    // nothing happens.
    void Play(std::uint64_t delaySamples = 0);
    void PlayDelayed(float seconds);
    // Plays the clip once over whatever is playing, at volume × volumeScale × the group's gain.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // The main sound only, delays included; paused is not playing.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    // For inspection: the main voice (0 before the first use) and the one-shot voices started and
    // not yet seen finished.
    VoiceId voice() const { return m_voice; }
    std::vector<VoiceId> oneShotVoices() const;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    VoiceId MainVoice();
    void ApplyGains();
    // Runs f(voice, volumeScale) for the main voice (scale 1) and every one-shot still alive.
    template <class F>
    void ForEachVoice(AudioBackend& backend, F&& f);
    // The back-end when audio is up; setters store their value either way.
    static AudioBackend* LiveBackend();
    void StopListening();

    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    std::optional<AudioMixerGroup> m_group;
    std::optional<AudioMixer::ListenerId> m_listener;
    VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
};

}  // namespace engine
