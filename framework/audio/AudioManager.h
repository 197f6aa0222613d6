#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/audio/AudioChannel.h"
#include "framework/audio/AudioClipReference.h"
#include "framework/audio/AudioInterface.h"
#include "framework/audio/AudioSoundList.h"
#include "framework/core/singleton/BaseBehaviour.h"

namespace PXAudio {

// Turns the project's mixer into numbered channels (one per group, in the mixer's order), plays
// clip references on them, fades channel volumes and keeps the music and sound-effect switches,
// which persist in the save store and take effect through the mixer's snapshots.
class AudioManager : public PXCore::Utils::BaseBehaviour {
public:
    static constexpr int CHANNEL_ONESHOT = -1;
    static constexpr int CHANNEL_MASTER = 0;
    static constexpr int CHANNEL_MUSIC = 1;
    static constexpr int CHANNEL_SFX = 2;

    using Callback = std::function<void()>;

    // Without a configuration the manager has no channels and every play goes to the origin.
    void Initialise(std::shared_ptr<const Interface::AudioInterface> del);

    // Channels out of range play the clip once at the origin instead.
    void Play(const AudioClipReference& clipRef, int channel = CHANNEL_MASTER, int delay = 0, bool force = true,
              bool looping = false, Callback callback = nullptr, float pitch = 1.0f);
    void PlayOneShot(const AudioClipReference& clip, int channel = CHANNEL_ONESHOT, float volume = 1.0f,
                     float pitch = 1.0f);
    // Ignores channels out of range.
    void Stop(int channel = CHANNEL_MASTER);
    // Once, at full volume, at the world origin: position and the reference's volume are not used.
    void PlayClipAtPoint(const AudioClipReference& clip, engine::Vector3 position = {});

    // The following throw std::out_of_range for a channel out of range.
    // At once for time <= 0, otherwise over that many seconds of game time; fades run side by side.
    void SetChannelVolumeInTime(int channel, float volume, float time);
    void SetLooping(int channel, bool looping);
    AudioChannel& GetChannel(int channel = CHANNEL_MASTER) const;
    engine::AudioSource& GetAudioSourceForChannel(int channel) const;
    void PauseChannel(int channel = CHANNEL_MASTER, float time = 0.0f);
    void UnpauseChannel(int channel = CHANNEL_MASTER, float time = 0.0f);

    // Setting a switch applies the snapshots again and stores both switches (not yet on disk).
    bool MusicEnabled() const { return m_musicEnabled; }
    void SetMusicEnabled(bool enabled);
    bool SFXEnabled() const { return m_sfxEnabled; }
    void SetSFXEnabled(bool enabled);
    // The configured sound list; nullptr without a configuration.
    const ::PXAudio::AudioSoundList* AudioSoundList() const;

    // Switches at once to the snapshot that matches the two switches.
    void UpdateChannels();
    void SaveAudioSettings();

    int channelCount() const { return static_cast<int>(m_channels.size()); }

private:
    bool InRange(int channel) const { return channel >= 0 && channel < channelCount(); }
    static engine::Routine VolumeFade(engine::Ref<engine::AudioSource> source, float target, float time);

    std::shared_ptr<const Interface::AudioInterface> m_delegate;
    std::shared_ptr<engine::AudioMixer> m_mixer;
    std::vector<engine::Ref<AudioChannel>> m_channels;
    bool m_sfxEnabled = true;
    bool m_musicEnabled = true;
};

}  // namespace PXAudio
