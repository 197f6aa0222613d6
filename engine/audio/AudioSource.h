#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

// Plays clips from an object: one main sound (clip, volume, pitch, loop, output group) plus
// one-shots over it. Stops when its object is deactivated or destroyed.
class AudioSource : public Behaviour {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);
    const std::optional<AudioMixerGroup>& outputAudioMixerGroup() const { return Player().outputGroup(); }
    void SetOutputAudioMixerGroup(std::optional<AudioMixerGroup> group) { Player().SetOutputGroup(std::move(group)); }

    void Play(std::uint64_t delaySamples = 0);
    void PlayDelayed(float seconds);
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    float time() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    AudioPlayer& Player() const;

    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_playOnAwake = false;
    std::string m_mixer;  // mixer asset path, with m_outputGroup naming one of its groups
    std::string m_outputGroup;
    mutable std::unique_ptr<AudioPlayer> m_player;  // made on first use: needs the audio back-end
};

// Mixers are shared and change at run time (snapshots), so they load through here rather than as
// read-only config assets: `<assets>/<path>.asset.json` holding {"type": "AudioMixer", groups…}.
std::shared_ptr<AudioMixer> LoadAudioMixer(const std::string& path);

}  // namespace engine
