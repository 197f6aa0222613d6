/*
 * Reflects the audio configuration's fields by name and loads its mixer on request, so no mixer is
 * held between calls to GetAudioMixer.
 */
#include "framework/audio/AudioInterface.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"

namespace PXAudio::Interface {

ENGINE_REGISTER_ASSET(AudioInterface, "AudioInterface");

std::shared_ptr<engine::AudioMixer> AudioInterface::GetAudioMixer() const {
    // An empty path means no mixer is configured, so the loader is not called.
    return m_audioMixer.empty() ? nullptr : engine::LoadAudioMixer(m_audioMixer);
}

void AudioInterface::Reflect(engine::Fields& f) {
    f("m_audioMixer", m_audioMixer);
    f("m_allSnapshot", m_allSnapshot);
    f("m_noneSnapshot", m_noneSnapshot);
    f("m_musicSnapshot", m_musicSnapshot);
    f("m_sfxSnapshot", m_sfxSnapshot);
    f("m_audioSoundList", m_audioSoundList);
}

}  // namespace PXAudio::Interface
