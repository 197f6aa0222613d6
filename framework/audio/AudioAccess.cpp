/*
 * Forwards sound requests to the audio manager, which is looked up again on each call. Without a
 * manager, requests to play, stop or change a setting do nothing, the enabled queries answer false
 * and the sound list is null, so callers need no check of their own except on that list.
 */
#include "framework/audio/AudioManager.h"
#include "framework/core/services/Vavivaza.h"

namespace PXCore {

void AudioAccess::PlaySFX(const PXAudio::AudioClipReference& clipRef, int delay, bool force, bool looping,
                          Callback callback, int channel, float pitch) const {
    // Channel moves to second place in the manager's argument order. Without a manager the
    // callback is dropped uncalled.
    if (auto* manager = audioManager())
        manager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void AudioAccess::PlayMusic(const PXAudio::AudioClipReference& clipRef, int delay, bool force, bool looping,
                            Callback callback, int channel, float pitch) const {
    // Music takes the same path as effects, so the manager can tell them apart only by the
    // arguments, such as the channel.
    PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}

void AudioAccess::StopSFX(int channel) const {
    if (auto* manager = audioManager()) manager->Stop(channel);
}

void AudioAccess::PlayOneShotSFX(const PXAudio::AudioClipReference& clip, float volume, int channel,
                                 float pitch) const {
    if (auto* manager = audioManager()) manager->PlayOneShot(clip, channel, volume, pitch);
}

// An immediate change is a timed one with a time of 0.
void AudioAccess::SetChannelVolume(int channel, float volume) const { SetChannelVolumeInTime(channel, volume, 0.0f); }

void AudioAccess::SetChannelVolumeInTime(int channel, float volume, float time) const {
    if (auto* manager = audioManager()) manager->SetChannelVolumeInTime(channel, volume, time);
}

const PXAudio::AudioSoundList* AudioAccess::AudioSoundList() const {
    const auto* manager = audioManager();
    return manager ? manager->AudioSoundList() : nullptr;
}

bool AudioAccess::SFXEnabled() const {
    // False means either that effects are off or that there is no manager.
    const auto* manager = audioManager();
    return manager && manager->SFXEnabled();
}

void AudioAccess::SetSFXEnabled(bool enabled) const {
    if (auto* manager = audioManager()) manager->SetSFXEnabled(enabled);
}

bool AudioAccess::MusicEnabled() const {
    const auto* manager = audioManager();
    return manager && manager->MusicEnabled();
}

void AudioAccess::SetMusicEnabled(bool enabled) const {
    if (auto* manager = audioManager()) manager->SetMusicEnabled(enabled);
}

}  // namespace PXCore
