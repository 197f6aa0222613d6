#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays voices on the default OpenAL Soft device: one pooled source per voice, one buffer per clip
// shared by every voice playing it. Plain (non-positional) playback.
class OpenALBackend final : public AudioBackend {
public:
    // nullptr when no device or context can be opened; error then says why.
    static std::unique_ptr<OpenALBackend> Open(std::string& error);
    ~OpenALBackend() override;

    std::string_view name() const override { return "OpenAL Soft"; }
    int outputRate() const override { return m_outputRate; }

private:
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    OpenALBackend(void* device, void* context, int outputRate);

    bool OpenVoice(VoiceId id) override;
    void CloseVoice(VoiceId id) override;
    void ApplyClip(VoiceId id, const Voice& voice) override;
    void ApplySettings(VoiceId id, const Voice& voice) override;
    void StartSound(VoiceId id, const Voice& voice, double offsetSeconds) override;
    void PauseSound(VoiceId id) override;
    void ResumeSound(VoiceId id) override;
    void StopSound(VoiceId id) override;
    void AdvanceSound(VoiceId, const Voice&, double) override {}
    bool SoundPlaying(VoiceId id, const Voice& voice) const override;
    double SoundPosition(VoiceId id, const Voice& voice) const override;

    unsigned SourceOf(VoiceId id) const;
    // 0 for an empty clip or when the upload failed.
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void DropBuffersOfFreedClips();

    void* m_device;
    void* m_context;
    int m_outputRate;
    std::map<VoiceId, unsigned> m_sources;
    std::vector<unsigned> m_freeSources;
    std::map<std::uint64_t, CachedBuffer> m_buffers;  // by clip id
};

}  // namespace engine
