#pragma once

#include <memory>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/audio/AudioMixer.h"
#include "framework/audio/AudioSoundList.h"

namespace PXAudio::Interface {

// The project's audio configuration, a config asset of type "AudioInterface": the mixer (an asset
// path), the names of its four snapshots, and the sound list.
class AudioInterface {
public:
    virtual ~AudioInterface() = default;

    // The shared, live mixer; nullptr when none is configured.
    virtual std::shared_ptr<engine::AudioMixer> GetAudioMixer() const;
    virtual const std::string& GetAllSnapshot() const { return m_allSnapshot; }
    virtual const std::string& GetNoneSnapshot() const { return m_noneSnapshot; }
    virtual const std::string& GetMusicSnapshot() const { return m_musicSnapshot; }
    virtual const std::string& GetSFXSnapshot() const { return m_sfxSnapshot; }
    virtual const AudioSoundList* GetAudioSoundList() const { return m_audioSoundList.get(); }

    void Reflect(engine::Fields& f);

    std::string m_audioMixer;
    std::string m_allSnapshot;
    std::string m_noneSnapshot;
    std::string m_musicSnapshot;
    std::string m_sfxSnapshot;
    std::shared_ptr<const AudioSoundList> m_audioSoundList;
};

}  // namespace PXAudio::Interface
