#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/scene/ComponentBase.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

// Plays a TimelineAsset on the objects below its own, on game time (so the time scale slows and
// stops it). It waits for Play() unless m_playOnAwake is set, and holds its last frame at the end.
class TimelinePlayer : public Behaviour {
public:
    // Starts from the beginning, also when already playing.
    void Play();
    void Stop();
    bool isPlaying() const { return m_playing; }
    float time() const { return m_time; }
    const std::shared_ptr<const TimelineAsset>& asset() const { return m_asset; }
    void SetAsset(std::shared_ptr<const TimelineAsset> asset);

    void Awake() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    GameObject* TargetOf(const std::string& path) const;
    void ApplyTracks();
    // Signals in (from, to], or [0, to] on the first frame.
    void FireSignals(float from, float to, bool first);

    std::shared_ptr<const TimelineAsset> m_asset;
    bool m_playOnAwake = false;
    bool m_playing = false;
    bool m_firstFrame = false;
    float m_time = 0.0f;
    std::vector<ClipBindings> m_bindings;
};

}  // namespace engine
