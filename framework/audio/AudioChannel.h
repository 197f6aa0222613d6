#pragma once

#include <functional>
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/audio/AudioClipReference.h"
#include "framework/core/singleton/BaseBehaviour.h"

namespace PXAudio {

// One numbered playback channel of the audio manager: an audio source on its own object, routed
// to one mixer group, with a base volume, a clip-end callback and faded pause / resume.
class AudioChannel : public PXCore::Utils::BaseBehaviour {
public:
    using Callback = std::function<void()>;

    // Adds the channel's audio source, routed to the group. Call once, before anything else.
    void Init(engine::AudioMixerGroup mixerGroup);

    // Does nothing without a clip, or while playing when not forced. One clip length of game time
    // after the start, the callback the channel holds by then is called.
    void Play(const AudioClipReference& clip, int delay = 0, bool force = true, bool looping = false,
              Callback callback = nullptr, float pitch = 1.0f);
    // Plays the clip once over whatever plays, at the reference's volume × volume.
    void PlayOneShot(const AudioClipReference& clip, float volume = 1.0f, float pitch = 1.0f);
    void Stop();
    void SetLooping(bool looping);
    // With a time, fades to silence over that many seconds of game time before pausing.
    void Pause(float time = 0.0f);
    // With a time, resumes at once and fades up to the base volume over that many seconds.
    void Unpause(float time = 0.0f);

    // Throws std::logic_error before Init.
    engine::AudioSource& GetAudioSource() const;
    const std::optional<engine::AudioMixerGroup>& GetAudioMixerGroup() const { return m_audioMixerGroup; }
    float GetVolume() const { return m_baseVolume; }
    // The volume later plays start at (times the clip's own volume).
    void SetVolume(float volume = 1.0f) { m_baseVolume = volume; }
    bool GetChannelPaused() const { return m_channelPaused; }

    void Reflect(engine::Fields& f) override;

private:
    engine::Routine CallbackAfter(float seconds);
    engine::Routine FadeTo(float target, float time);
    void StartFade(float target, float time);
    // Stops the running pause or unpause fade; false when none was running.
    bool StopFade();

    float m_baseVolume = 1.0f;
    engine::Ref<engine::AudioSource> m_audioSource;
    Callback m_callback;
    std::optional<engine::AudioMixerGroup> m_audioMixerGroup;
    bool m_channelPaused = false;
    engine::RoutineHandle m_pauseFn;
};

}  // namespace PXAudio
