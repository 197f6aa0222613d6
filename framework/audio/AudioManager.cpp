/*
 * Sets up one persistent channel object per mixer group and routes playback, pausing and volume
 * changes to it by number. Initialise has to run first: it takes the configuration, loads the
 * mixer, builds the channels and reads the two saved switches. The switches then act on the mixer
 * as a whole, through a snapshot, and not on single channels. Fades run as routines beside the
 * caller.
 */
#include "framework/audio/AudioManager.h"

#include <stdexcept>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/Audio.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/singleton/RoutineRunner.h"

namespace PXAudio {

ENGINE_REGISTER_COMPONENT(AudioManager, "AudioManager");

namespace {

constexpr const char* MUSIC_ENABLED_KEY = "MUSIC_ENABLED";
constexpr const char* SFX_ENABLED_KEY = "SFX_ENABLED";

// Guards both reading and writing of the switches: without a core or its save manager they keep
// their current values and nothing is stored.
bool HasSaveStore() {
    const auto* core = PXCore::Vavivaza::Instance().Core();
    return core && core->saveDataManager();
}

}  // namespace

void AudioManager::Initialise(std::shared_ptr<const Interface::AudioInterface> del) {
    m_delegate = std::move(del);
    if (!m_delegate) return;

    m_mixer = m_delegate->GetAudioMixer();
    if (m_mixer) {
        const auto groups = m_mixer->FindMatchingGroups("");
        // The index becomes the channel number, so the mixer's group order has to agree with
        // CHANNEL_MASTER, CHANNEL_MUSIC and CHANNEL_SFX. A group named "Music" at index 1 gets the
        // object "Music Channel (1)".
        for (std::size_t i = 0; i < groups.size(); ++i) {
            auto* holder = engine::GameObject::Create(groups[i].name() + " Channel (" + std::to_string(i) + ")");
            // Channels must survive scene changes; otherwise their references would go empty and
            // GetChannel would throw.
            engine::SceneManager::DontDestroyOnLoad(*holder);
            auto* channel = holder->AddComponent<AudioChannel>();
            channel->Init(groups[i]);
            m_channels.emplace_back(channel);
        }
    }

    if (HasSaveStore()) {
        // The default of 1 leaves a switch on until a choice has been saved.
        m_musicEnabled = PXCore::Pallix::GetInt(MUSIC_ENABLED_KEY, 1) == 1;
        m_sfxEnabled = PXCore::Pallix::GetInt(SFX_ENABLED_KEY, 1) == 1;
    }
    // Comes last because it needs the delegate, the mixer and both loaded switches.
    UpdateChannels();
}

void AudioManager::Play(const AudioClipReference& clipRef, int channel, int delay, bool force, bool looping,
                        Callback callback, float pitch) {
    if (InRange(channel)) {
        GetChannel(channel).Play(clipRef, delay, force, looping, std::move(callback), pitch);
    } else {
        // Only the clip is passed on here: delay, looping, pitch and callback have no effect on
        // this path.
        PlayClipAtPoint(clipRef);
    }
}

void AudioManager::PlayOneShot(const AudioClipReference& clip, int channel, float volume, float pitch) {
    if (InRange(channel)) {
        GetChannel(channel).PlayOneShot(clip, volume, pitch);
    } else {
        PlayClipAtPoint(clip);
    }
}

void AudioManager::Stop(int channel) {
    // A channel in range whose object has been destroyed still throws, from GetChannel.
    if (InRange(channel)) GetChannel(channel).Stop();
}

void AudioManager::PlayClipAtPoint(const AudioClipReference& clip, engine::Vector3 /*position*/) {
    if (clip.audioClip) engine::Audio::PlayClipAtPoint(clip.audioClip, engine::Vector3(0, 0, 0), 1.0f);
}

void AudioManager::SetChannelVolumeInTime(int channel, float volume, float time) {
    engine::AudioSource& source = GetAudioSourceForChannel(channel);
    // This also keeps a zero time out of the division in VolumeFade.
    if (time <= 0.0f) {
        source.SetVolume(volume);
        return;
    }
    if (auto* runner = PXCore::RoutineRunner::Instance()) {
        // The routine gets a Ref and not the plain reference, because it resumes in later frames
        // and must be able to see that the source is gone.
        runner->Run(VolumeFade(engine::Ref<engine::AudioSource>(&source), volume, time));
    } else {
        // The application is quitting and the runner is gone: there is no time left to fade in.
        source.SetVolume(volume);
    }
}

engine::Routine AudioManager::VolumeFade(engine::Ref<engine::AudioSource> source, float target, float time) {
    const float start = source->volume();
    float timer = 0.0f;
    while (true) {
        co_await engine::NextFrame{};
        // The channel's object lives for the process, but a fade must not outlive its source.
        if (!source) co_return;
        timer += engine::Time::deltaTime();
        // Leaving the loop before the interpolation lets the last line set the exact target.
        // Fading from 1 to 0 over 2 seconds gives 0.75 once the timer reaches 0.5.
        if (timer >= time) break;
        source->SetVolume(engine::Mathf::Lerp(start, target, timer / time));
    }
    source->SetVolume(target);
}

void AudioManager::SetLooping(int channel, bool looping) { GetChannel(channel).SetLooping(looping); }

AudioChannel& AudioManager::GetChannel(int channel) const {
    // The range test comes first, since a negative number cast to size_t would become a huge
    // index. A destroyed channel ends in the same exception as a bad number.
    AudioChannel* found = InRange(channel) ? m_channels[static_cast<std::size_t>(channel)].Get() : nullptr;
    if (!found) {
        throw std::out_of_range("audio channel " + std::to_string(channel) + " does not exist (" +
                                std::to_string(m_channels.size()) + " channels)");
    }
    return *found;
}

engine::AudioSource& AudioManager::GetAudioSourceForChannel(int channel) const {
    return GetChannel(channel).GetAudioSource();
}

void AudioManager::PauseChannel(int channel, float time) { GetChannel(channel).Pause(time); }

void AudioManager::UnpauseChannel(int channel, float time) { GetChannel(channel).Unpause(time); }

void AudioManager::SetMusicEnabled(bool enabled) {
    // The field is set first because both calls below read it.
    m_musicEnabled = enabled;
    UpdateChannels();
    SaveAudioSettings();
}

void AudioManager::SetSFXEnabled(bool enabled) {
    m_sfxEnabled = enabled;
    UpdateChannels();
    SaveAudioSettings();
}

const ::PXAudio::AudioSoundList* AudioManager::AudioSoundList() const {
    return m_delegate ? m_delegate->GetAudioSoundList() : nullptr;
}

void AudioManager::UpdateChannels() {
    if (!m_delegate || !m_mixer) return;
    // With music on and effects off, for example, this picks the music snapshot.
    const std::string& snapshot = m_musicEnabled
                                      ? (m_sfxEnabled ? m_delegate->GetAllSnapshot() : m_delegate->GetMusicSnapshot())
                                      : (m_sfxEnabled ? m_delegate->GetSFXSnapshot() : m_delegate->GetNoneSnapshot());
    m_mixer->TransitionToSnapshot(snapshot, 0.0f);
}

void AudioManager::SaveAudioSettings() {
    if (!HasSaveStore()) return;
    PXCore::Pallix::SetBool(MUSIC_ENABLED_KEY, m_musicEnabled);
    PXCore::Pallix::SetBool(SFX_ENABLED_KEY, m_sfxEnabled);
}

}  // namespace PXAudio
