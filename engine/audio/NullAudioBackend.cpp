/*
 * Follows playback by time alone, without producing sound. Each voice has a playhead, which
 * StartSound sets and AdvanceSound moves by elapsed time × pitch. Both go through Place, which
 * settles looping, the end of a clip and the rewind.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

namespace engine {

// Done here because m_playheads is gone by the time a base destructor runs.
NullAudioBackend::~NullAudioBackend() { CloseAllVoices(); }

bool NullAudioBackend::OpenVoice(VoiceId id) {
    m_playheads[id] = Playhead{};
    return true;
}

void NullAudioBackend::CloseVoice(VoiceId id) { m_playheads.erase(id); }

void NullAudioBackend::Place(Playhead& playhead, const Voice& voice, double position) {
    const double length = voice.clip ? voice.clip->length() : 0.0;
    if (length <= 0.0) {
        playhead = Playhead{};
    } else if (voice.looping) {
        // Wraps over several lengths too: 4.5 s in a 2 s clip becomes 0.5 s.
        playhead.position = std::fmod(position, length);
        playhead.ended = false;
    } else if (position >= length) {
        // A finished sound rewinds, as a device's source does.
        playhead = Playhead{};
    } else {
        playhead.position = position;
        playhead.ended = false;
    }
}

void NullAudioBackend::StartSound(VoiceId id, const Voice& voice, double offsetSeconds) {
    Place(m_playheads[id], voice, offsetSeconds);
}

void NullAudioBackend::StopSound(VoiceId id) { m_playheads[id] = Playhead{}; }

void NullAudioBackend::AdvanceSound(VoiceId id, const Voice& voice, double deltaSeconds) {
    Playhead& playhead = m_playheads[id];
    // Without this test a finished, rewound sound would start again at the next step.
    if (!playhead.ended) {
        Place(playhead, voice, playhead.position + deltaSeconds * voice.pitch);
    }
}

bool NullAudioBackend::SoundPlaying(VoiceId id, const Voice&) const {
    const auto found = m_playheads.find(id);
    return found != m_playheads.end() && !found->second.ended;
}

double NullAudioBackend::SoundPosition(VoiceId id, const Voice&) const {
    const auto found = m_playheads.find(id);
    return found == m_playheads.end() ? 0.0 : found->second.position;
}

}  // namespace engine
