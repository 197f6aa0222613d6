#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Fields.h"

namespace engine {

// One clip on a track, starting `m_start` seconds into the timeline.
struct TimelineClip {
    float m_start = 0.0f;
    std::shared_ptr<const AnimationClip> m_clip;

    void Reflect(Fields& f) {
        f("m_start", m_start);
        f("m_clip", m_clip);
    }
};

// Clips played on one object: `m_target` is a path below the player's object ("" for itself).
// Between and after its clips the object keeps the last pose written.
struct TimelineTrack {
    std::string m_target;
    std::vector<TimelineClip> m_clips;

    void Reflect(Fields& f) {
        f("m_target", m_target);
        f("m_clips", m_clips);
    }
};

// Calls a registered method on the first component of the target object that has it, once, when
// playback passes `m_time`.
struct TimelineSignal {
    float m_time = 0.0f;
    std::string m_target;
    std::string m_method;

    void Reflect(Fields& f) {
        f("m_time", m_time);
        f("m_target", m_target);
        f("m_method", m_method);
    }
};

// A config asset "TimelineAsset": a sequenced animation of several objects.
//
//   {"type": "TimelineAsset", "m_duration": 4,
//    "m_tracks": [{"m_target": "Hero", "m_clips": [{"m_start": 0, "m_clip": "Animations/Samples/Run"}]}],
//    "m_signals": [{"m_time": 4, "m_target": "", "m_method": "TriggerCompleteEvent"}]}
//
// Without a duration the timeline lasts until its last clip ends or its last signal.
class TimelineAsset {
public:
    float duration() const;
    const std::vector<TimelineTrack>& tracks() const { return m_tracks; }
    const std::vector<TimelineSignal>& signals() const { return m_signals; }

    void SetDuration(float seconds) { m_duration = seconds; }
    void AddTrack(TimelineTrack track) { m_tracks.push_back(std::move(track)); }
    void AddSignal(TimelineSignal signal) { m_signals.push_back(std::move(signal)); }

    void Reflect(Fields& f) {
        f("m_duration", m_duration);
        f("m_tracks", m_tracks);
        f("m_signals", m_signals);
    }

private:
    float m_duration = -1.0f;
    std::vector<TimelineTrack> m_tracks;
    std::vector<TimelineSignal> m_signals;
};

}  // namespace engine
