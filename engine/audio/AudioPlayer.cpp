/*
 * Keeps one main voice and a list of one-shot voices in step with the player's stored settings.
 * Setters store the value and then push it to live voices when audio is up, so they can be called
 * earlier; MainVoice hands the stored values to the main voice when playback first needs it.
 * Playback calls and queries use Audio::Backend() directly and so need audio to be initialised.
 * Volume, output group and mixer changes end in ApplyGains, which recomputes the gain of each live
 * voice.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace engine {

AudioPlayer::~AudioPlayer() {
    // The mixer can outlive this player and its listener captures this, so it is removed first,
    // even when audio is already down.
    StopListening();
    AudioBackend* backend = LiveBackend();
    if (backend == nullptr) {
        return;
    }
    backend->DestroyVoice(m_voice);
    // One-shots already sounding finish on their own; paused ones would never end.
    for (const OneShot& shot : m_oneShots) {
        if (backend->IsPaused(shot.voice)) {
            backend->DestroyVoice(shot.voice);
        } else {
            backend->ReleaseWhenDone(shot.voice);
        }
    }
}

AudioBackend* AudioPlayer::LiveBackend() { return Audio::IsInitialised() ? &Audio::Backend() : nullptr; }

VoiceId AudioPlayer::MainVoice() {
    AudioBackend& backend = Audio::Backend();
    // A back-end replaced since the voice was made no longer knows it.
    if (m_voice == 0 || !backend.HasVoice(m_voice)) {
        // The new voice starts with the settings stored so far. If creation yields 0, the next
        // call tries again.
        m_voice = backend.CreateVoice(m_clip);
        backend.SetGain(m_voice, appliedGain());
        backend.SetPitch(m_voice, m_pitch);
        backend.SetLooping(m_voice, m_loop);
    }
    return m_voice;
}

template <class F>
void AudioPlayer::ForEachVoice(AudioBackend& backend, F&& f) {
    if (backend.HasVoice(m_voice)) {
        f(m_voice, 1.0f);
    }
    // One-shots the back-end has released leave the list here, before f can be handed an id that
    // no longer exists.
    std::erase_if(m_oneShots, [&](const OneShot& shot) { return !backend.HasVoice(shot.voice); });
    for (const OneShot& shot : m_oneShots) {
        f(shot.voice, shot.volumeScale);
    }
}

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == m_clip) {
        return;
    }
    m_clip = std::move(clip);
    if (AudioBackend* backend = LiveBackend()) {
        backend->SetClip(m_voice, m_clip);
    }
}

void AudioPlayer::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGains();
}

void AudioPlayer::SetPitch(float pitch) {
    m_pitch = std::max(0.0f, pitch);
    if (AudioBackend* backend = LiveBackend()) {
        ForEachVoice(*backend, [&](VoiceId voice, float) { backend->SetPitch(voice, m_pitch); });
    }
}

void AudioPlayer::SetLoop(bool loop) {
    m_loop = loop;
    if (AudioBackend* backend = LiveBackend()) {
        // Main voice only: one-shots play once whatever the flag says.
        backend->SetLooping(m_voice, m_loop);
    }
}

void AudioPlayer::SetOutputGroup(std::optional<AudioMixerGroup> group) {
    // Must precede the assignment: the listener id belongs to the old group's mixer, which is
    // reached through m_group.
    StopListening();
    m_group = std::move(group);
    if (m_group) {
        m_listener = m_group->mixer()->AddChangeListener([this] { ApplyGains(); });
    }
    ApplyGains();
}

void AudioPlayer::StopListening() {
    if (m_group && m_listener) {
        m_group->mixer()->RemoveChangeListener(*m_listener);
    }
    m_listener.reset();
}

float AudioPlayer::appliedGain() const { return m_volume * (m_group ? m_group->EffectiveGain() : 1.0f); }

void AudioPlayer::ApplyGains() {
    if (AudioBackend* backend = LiveBackend()) {
        const float gain = appliedGain();
        // With volume 0.5, a group gain of 0.5 and a one-shot scale of 0.4, the main voice gets
        // 0.25 and the one-shot 0.1.
        ForEachVoice(*backend, [&](VoiceId voice, float volumeScale) { backend->SetGain(voice, gain * volumeScale); });
    }
}

void AudioPlayer::Play(std::uint64_t delaySamples) {
    if (!m_clip) {
        return;
    }
    Audio::Backend().Play(MainVoice(), delaySamples);
}

void AudioPlayer::PlayDelayed(float seconds) {
    // Computed in double because a float holds every whole number exactly only up to 16,777,216,
    // under six minutes at 48,000 samples per second. A delay of 0.25 s at that rate gives 12,000
    // samples.
    const double samples = std::max(0.0f, seconds) * static_cast<double>(Audio::Backend().outputRate());
    Play(static_cast<std::uint64_t>(std::llround(samples)));
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        return;
    }
    AudioBackend& backend = Audio::Backend();
    const VoiceId voice = backend.CreateVoice(std::move(clip));
    if (voice == 0) {
        return;
    }
    const float scale = std::max(0.0f, volumeScale);
    backend.SetGain(voice, appliedGain() * scale);
    backend.SetPitch(voice, m_pitch);
    backend.ReleaseWhenDone(voice);
    backend.Play(voice);
    // The scale is kept so that later volume or mixer changes can rebuild this voice's gain.
    m_oneShots.push_back({voice, scale});
}

void AudioPlayer::Stop() {
    AudioBackend& backend = Audio::Backend();
    ForEachVoice(backend, [&](VoiceId voice, float) { backend.Stop(voice); });
}

void AudioPlayer::Pause() {
    AudioBackend& backend = Audio::Backend();
    ForEachVoice(backend, [&](VoiceId voice, float) { backend.Pause(voice); });
}

void AudioPlayer::UnPause() {
    AudioBackend& backend = Audio::Backend();
    ForEachVoice(backend, [&](VoiceId voice, float) { backend.Resume(voice); });
}

std::vector<VoiceId> AudioPlayer::oneShotVoices() const {
    std::vector<VoiceId> voices;
    for (const OneShot& shot : m_oneShots) {
        voices.push_back(shot.voice);
    }
    return voices;
}

bool AudioPlayer::isPlaying() const { return Audio::Backend().IsPlaying(m_voice); }

float AudioPlayer::time() const { return static_cast<float>(Audio::Backend().PlaybackPosition(m_voice)); }

}  // namespace engine
