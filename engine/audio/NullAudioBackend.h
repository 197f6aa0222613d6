#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Makes no sound but keeps time like a device would: a voice moves through its clip at its pitch
// with every Update() and stops at the clip's end unless it loops. Tests and machines without an
// audio device see the same states and clock as with real output.
class NullAudioBackend final : public AudioBackend {
public:
    static constexpr int OUTPUT_RATE = 44'100;

    ~NullAudioBackend() override;

    std::string_view name() const override { return "null"; }
    int outputRate() const override { return OUTPUT_RATE; }

private:
    struct Playhead {
        double position = 0.0;
        bool ended = true;
    };

    bool OpenVoice(VoiceId id) override;
    void CloseVoice(VoiceId id) override;
    void ApplyClip(VoiceId, const Voice&) override {}
    void ApplySettings(VoiceId, const Voice&) override {}
    void StartSound(VoiceId id, const Voice& voice, double offsetSeconds) override;
    void PauseSound(VoiceId) override {}
    void ResumeSound(VoiceId) override {}
    void StopSound(VoiceId id) override;
    void AdvanceSound(VoiceId id, const Voice& voice, double deltaSeconds) override;
    bool SoundPlaying(VoiceId id, const Voice& voice) const override;
    double SoundPosition(VoiceId id, const Voice& voice) const override;

    // Moves the playhead to position, ending or wrapping it at the clip's end.
    static void Place(Playhead& playhead, const Voice& voice, double position);

    std::map<VoiceId, Playhead> m_playheads;
};

}  // namespace engine
