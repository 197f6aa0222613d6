/*
 * Runs the state machine of each voice and leaves the sound itself to the virtual methods of the
 * derived back-end. Play puts a voice into Playing, or into Scheduled when there is a delay;
 * Update counts the delay down, hands the voice to StartNow, and moves it to Stopped once
 * SoundPlaying turns false. The setters store a value first and then push it to the device. Delays
 * run out and finished voices are released in Update, so it has to be called regularly.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// The counter is shared by all back-ends, so an id kept from a replaced back-end cannot match a
// voice of the new one.
VoiceId NextVoiceId() {
    static std::atomic<VoiceId> next{1};
    return next++;
}

}  // namespace

AudioBackend::Voice* AudioBackend::Find(VoiceId id) {
    const auto found = m_voices.find(id);
    return found == m_voices.end() ? nullptr : &found->second;
}

const AudioBackend::Voice* AudioBackend::Find(VoiceId id) const {
    const auto found = m_voices.find(id);
    return found == m_voices.end() ? nullptr : &found->second;
}

VoiceId AudioBackend::CreateVoice(std::shared_ptr<const AudioClip> clip) {
    const VoiceId id = NextVoiceId();
    // The device voice is opened before the map entry is made, so a failure leaves nothing to
    // undo; the id is simply skipped.
    if (!OpenVoice(id)) {
        return 0;
    }
    Voice& voice = m_voices[id];
    voice.clip = std::move(clip);
    ApplyClip(id, voice);
    ApplySettings(id, voice);
    return id;
}

void AudioBackend::DestroyVoice(VoiceId id) {
    // Erasing first makes a second call for the same id a no-op, so the device voice is not closed
    // twice.
    if (m_voices.erase(id) > 0) {
        CloseVoice(id);
    }
}

void AudioBackend::CloseAllVoices() {
    for (const auto& [id, voice] : m_voices) {
        CloseVoice(id);
    }
    m_voices.clear();
}

void AudioBackend::ReleaseWhenDone(VoiceId id) {
    if (Voice* voice = Find(id)) {
        voice->releaseWhenDone = true;
    }
}

void AudioBackend::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    Voice* voice = Find(id);
    if (voice == nullptr) {
        return;
    }
    // Stopping before the swap also cancels a pending delay; the new clip stays silent until the
    // next Play.
    Stop(id);
    voice->clip = std::move(clip);
    ApplyClip(id, *voice);
}

void AudioBackend::SetGain(VoiceId id, float gain) {
    if (Voice* voice = Find(id)) {
        voice->gain = std::max(0.0f, gain);
        ApplySettings(id, *voice);
    }
}

void AudioBackend::SetPitch(VoiceId id, float pitch) {
    if (Voice* voice = Find(id)) {
        voice->pitch = std::max(0.0f, pitch);
        ApplySettings(id, *voice);
    }
}

void AudioBackend::SetLooping(VoiceId id, bool looping) {
    if (Voice* voice = Find(id)) {
        voice->looping = looping;
        ApplySettings(id, *voice);
    }
}

void AudioBackend::Play(VoiceId id, std::uint64_t delaySamples) {
    Voice* voice = Find(id);
    if (voice == nullptr || !voice->clip) {
        return;
    }
    StopSound(id);
    voice->pausedWhileScheduled = false;
    if (delaySamples == 0) {
        StartNow(id, *voice, 0.0);
        return;
    }
    voice->state = Voice::State::Scheduled;
    // Converts samples to seconds: 24000 samples at an output rate of 48000 give a delay of 0.5 s.
    voice->delayLeft = static_cast<double>(delaySamples) / outputRate();
}

void AudioBackend::StartNow(VoiceId id, Voice& voice, double lateBySeconds) {
    // A delay that ran out part-way through an update has already been playing for the rest of it.
    double offset = lateBySeconds * voice.pitch;
    const double length = voice.clip->length();
    // A looping 2 s clip due at offset 5 s starts at 1 s. The length test keeps fmod away from a
    // zero divisor, which would yield NaN.
    if (voice.looping && length > 0.0) {
        offset = std::fmod(offset, length);
    }
    voice.state = Voice::State::Playing;
    StartSound(id, voice, offset);
}

void AudioBackend::Pause(VoiceId id) {
    Voice* voice = Find(id);
    if (voice == nullptr) {
        return;
    }
    if (voice->state == Voice::State::Playing) {
        PauseSound(id);
        voice->pausedWhileScheduled = false;
        voice->state = Voice::State::Paused;
    } else if (voice->state == Voice::State::Scheduled) {
        // The device has not started this voice yet, so pausing just freezes delayLeft. The flag
        // sends Resume back to the countdown instead of to ResumeSound.
        voice->pausedWhileScheduled = true;
        voice->state = Voice::State::Paused;
    }
}

void AudioBackend::Resume(VoiceId id) {
    Voice* voice = Find(id);
    if (voice == nullptr || voice->state != Voice::State::Paused) {
        return;
    }
    if (voice->pausedWhileScheduled) {
        voice->state = Voice::State::Scheduled;
    } else {
        ResumeSound(id);
        voice->state = Voice::State::Playing;
    }
}

void AudioBackend::Stop(VoiceId id) {
    if (Voice* voice = Find(id)) {
        StopSound(id);
        voice->state = Voice::State::Stopped;
        voice->delayLeft = 0.0;
    }
}

bool AudioBackend::IsPlaying(VoiceId id) const {
    const Voice* voice = Find(id);
    if (voice == nullptr) {
        return false;
    }
    // The state stays Playing until the next Update even if the sound has already ended, so the
    // device is asked as well.
    return voice->state == Voice::State::Scheduled ||
           (voice->state == Voice::State::Playing && SoundPlaying(id, *voice));
}

bool AudioBackend::IsPaused(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice != nullptr && voice->state == Voice::State::Paused;
}

float AudioBackend::Gain(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice == nullptr ? 0.0f : voice->gain;
}

double AudioBackend::PlaybackPosition(VoiceId id) const {
    const Voice* voice = Find(id);
    if (voice == nullptr) {
        return 0.0;
    }
    const bool sounding =
        voice->state == Voice::State::Playing || (voice->state == Voice::State::Paused && !voice->pausedWhileScheduled);
    return sounding ? SoundPosition(id, *voice) : 0.0;
}

void AudioBackend::Update(double deltaSeconds) {
    deltaSeconds = std::max(0.0, deltaSeconds);
    m_clock += deltaSeconds;
    std::vector<VoiceId> finished;
    for (auto& [id, voice] : m_voices) {
        if (voice.state == Voice::State::Playing) {
            AdvanceSound(id, voice, deltaSeconds);
        } else if (voice.state == Voice::State::Scheduled) {
            voice.delayLeft -= deltaSeconds;
            if (voice.delayLeft <= 0.0) {
                // With 0.010 s left and a step of 0.016 s the voice is 0.006 s late, so at pitch 2
                // it starts 0.012 s into the clip.
                StartNow(id, voice, -voice.delayLeft);
                voice.delayLeft = 0.0;
            }
        }
        if (voice.state == Voice::State::Playing && !SoundPlaying(id, voice)) {
            StopSound(id);
            voice.state = Voice::State::Stopped;
        }
        if (voice.state == Voice::State::Stopped && voice.releaseWhenDone) {
            finished.push_back(id);
        }
    }
    // Destroyed after the loop, since erasing from m_voices inside it would invalidate the
    // iterator in use.
    for (const VoiceId id : finished) {
        DestroyVoice(id);
    }
}

}  // namespace engine
