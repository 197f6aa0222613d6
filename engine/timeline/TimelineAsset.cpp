/*
 * Works out how long a timeline lasts and registers the asset type.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>

#include "engine/assets/Assets.h"

namespace engine {

ENGINE_REGISTER_ASSET(TimelineAsset, "TimelineAsset");

float TimelineAsset::duration() const {
    // Zero counts as an explicit duration; a negative one, the default, means derive it.
    if (m_duration >= 0.0f) return m_duration;
    float end = 0.0f;
    for (const TimelineTrack& track : m_tracks) {
        for (const TimelineClip& clip : track.m_clips) {
            if (clip.m_clip) end = std::max(end, clip.m_start + clip.m_clip->length());
        }
    }
    for (const TimelineSignal& signal : m_signals) end = std::max(end, signal.m_time);
    return end;
}

}  // namespace engine
