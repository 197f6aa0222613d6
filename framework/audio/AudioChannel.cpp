#include "framework/audio/AudioChannel.h"

#include <cmath>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace PXAudio {

ENGINE_REGISTER_COMPONENT(AudioChannel, "AudioChannel");

void AudioChannel::Reflect(engine::Fields& f) {
    BaseBehaviour::Reflect(f);
    f("m_baseVolume", m_baseVolume);
}

void AudioChannel::Init(engine::AudioMixerGroup mixerGroup) {
    m_audioMixerGroup = std::move(mixerGroup);
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->SetOutputAudioMixerGroup(m_audioMixerGroup);
    m_audioSource.Reset(source);
}

engine::AudioSource& AudioChannel::GetAudioSource() const {
    engine::AudioSource* source = m_audioSource.Get();
    if (!source) throw std::logic_error("AudioChannel '" + gameObject().name() + "' used before Init");
    return *source;
}

void AudioChannel::Play(const AudioClipReference& clip, int delay, bool force, bool looping, Callback callback,
                        float pitch) {
    if (!clip.audioClip) return;
    engine::AudioSource& source = GetAudioSource();
    if (source.isPlaying() && !force) return;
    source.SetClip(clip.audioClip);
    source.SetPitch(pitch);
    m_callback = std::move(callback);
    source.SetVolume(clip.volume * m_baseVolume);
    source.SetLoop(looping);
    // Earlier timers keep running on purpose: whichever fires calls the callback held by then.
    StartRoutine(CallbackAfter(clip.audioClip->length()));
    source.Play(static_cast<std::uint64_t>(std::max(delay, 0)));
}

engine::Routine AudioChannel::CallbackAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // A copy, so that a callback which plays again on this channel does not replace itself mid-call.
    if (Callback callback = m_callback) callback();
}

void AudioChannel::PlayOneShot(const AudioClipReference& clip, float volume, float pitch) {
    if (!clip.audioClip) return;
    engine::AudioSource& source = GetAudioSource();
    source.PlayOneShot(clip.audioClip, clip.volume * volume);
    source.SetPitch(pitch);
}

void AudioChannel::Stop() { GetAudioSource().Stop(); }

void AudioChannel::SetLooping(bool looping) { GetAudioSource().SetLoop(looping); }

void AudioChannel::Pause(float time) {
    m_channelPaused = true;
    if (engine::Mathf::Approximately(time, 0.0f)) {
        // A fade left running would go on changing the volume, or resume a paused source.
        StopFade();
        GetAudioSource().Pause();
        return;
    }
    StartFade(0.0f, time);
}

void AudioChannel::Unpause(float time) {
    m_channelPaused = false;
    if (engine::Mathf::Approximately(time, 0.0f)) {
        // A fade to silence left running would pause the source again at its end; cut short, the
        // source gets the volume a timed unpause would reach.
        if (StopFade()) GetAudioSource().SetVolume(m_baseVolume);
        GetAudioSource().UnPause();
        return;
    }
    StartFade(m_baseVolume, time);
}

bool AudioChannel::StopFade() {
    if (!m_pauseFn) return false;
    StopRoutine(m_pauseFn);
    return true;
}

void AudioChannel::StartFade(float target, float time) {
    StopFade();
    m_pauseFn = StartRoutine(FadeTo(target, time));
}

engine::Routine AudioChannel::FadeTo(float target, float time) {
    engine::AudioSource& source = GetAudioSource();
    // The source holds volumes in [0, 1]; an unreachable target would fade forever.
    target = engine::Mathf::Clamp01(target);
    const float start = source.volume();
    // Towards sound the source plays, whatever paused it (a faded pause or an immediate one).
    if (target > 0.0f) source.UnPause();
    const float speed = std::abs(start - target) / std::abs(time);
    while (!engine::Mathf::Approximately(source.volume(), target)) {
        co_await engine::NextFrame{};
        source.SetVolume(engine::Mathf::MoveTowards(source.volume(), target, speed * engine::Time::deltaTime()));
    }
    source.SetVolume(target);
    if (target <= 0.0f) source.Pause();
}

}  // namespace PXAudio
