#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// Identifies a voice; never reused within a process, so a stale id is simply unknown. 0 is none.
using VoiceId = std::uint64_t;

// Voices that play clips, and the audio clock. The base keeps each voice's state (stopped,
// scheduled after a delay, playing, paused) and counts delays from Update(); a derived back-end
// makes the sound and says whether and where it is still sounding.
//
// Calls with an unknown id do nothing (queries answer "not playing", position 0).
class AudioBackend {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // Samples per second of the output; delays are counted in these.
    virtual int outputRate() const = 0;
    // Seconds of audio time: the sum of the Update() steps.
    double clock() const { return m_clock; }

    // Returns 0 when the back-end has no voice left.
    VoiceId CreateVoice(std::shared_ptr<const AudioClip> clip);
    void DestroyVoice(VoiceId id);
    bool HasVoice(VoiceId id) const { return m_voices.contains(id); }
    std::size_t voiceCount() const { return m_voices.size(); }
    // The voice is destroyed once it no longer plays (fire-and-forget sounds).
    void ReleaseWhenDone(VoiceId id);

    // Stops the voice.
    void SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
    // Gain below 0 counts as 0.
    void SetGain(VoiceId id, float gain);
    // Speed factor (2 = twice as fast, an octave up); below 0 counts as 0, which holds the sound.
    void SetPitch(VoiceId id, float pitch);
    void SetLooping(VoiceId id, bool looping);

    // (Re)starts from the beginning, after delaySamples at the output rate. A voice counts as playing
    // from this call on, through its delay. Without a clip nothing happens.
    void Play(VoiceId id, std::uint64_t delaySamples = 0);
    // Holds the position (or what is left of the delay) until Resume.
    void Pause(VoiceId id);
    void Resume(VoiceId id);
    void Stop(VoiceId id);

    bool IsPlaying(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    float Gain(VoiceId id) const;
    // Seconds into the clip; 0 while stopped or waiting out a delay.
    double PlaybackPosition(VoiceId id) const;

    // Advances the clock by deltaSeconds of real time, starts voices whose delay ran out, marks
    // finished voices stopped and destroys finished fire-and-forget voices.
    void Update(double deltaSeconds);

protected:
    struct Voice {
        enum class State { Stopped, Scheduled, Playing, Paused };

        std::shared_ptr<const AudioClip> clip;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool looping = false;
        State state = State::Stopped;
        bool pausedWhileScheduled = false;
        double delayLeft = 0.0;
        bool releaseWhenDone = false;
    };

    // Device side. OpenVoice returns false when no voice can be made.
    virtual bool OpenVoice(VoiceId id) = 0;
    virtual void CloseVoice(VoiceId id) = 0;
    virtual void ApplyClip(VoiceId id, const Voice& voice) = 0;
    virtual void ApplySettings(VoiceId id, const Voice& voice) = 0;
    // Begins sounding at offsetSeconds into the clip (already wrapped for a looping voice).
    virtual void StartSound(VoiceId id, const Voice& voice, double offsetSeconds) = 0;
    virtual void PauseSound(VoiceId id) = 0;
    virtual void ResumeSound(VoiceId id) = 0;
    virtual void StopSound(VoiceId id) = 0;
    // Asked of a playing voice: moves it on by deltaSeconds where the back-end keeps time itself.
    virtual void AdvanceSound(VoiceId id, const Voice& voice, double deltaSeconds) = 0;
    virtual bool SoundPlaying(VoiceId id, const Voice& voice) const = 0;
    virtual double SoundPosition(VoiceId id, const Voice& voice) const = 0;

    // Call from the derived destructor: closes every voice while the device still exists.
    void CloseAllVoices();

private:
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void StartNow(VoiceId id, Voice& voice, double lateBySeconds);

    std::map<VoiceId, Voice> m_voices;
    double m_clock = 0.0;
};

}  // namespace engine
