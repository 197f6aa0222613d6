/*
 * Advances a timeline's clock once per Update, poses the target objects from each track's current
 * clip, then calls the signals the clock has just passed. Play rewinds the clock and gives
 * m_bindings one entry per track; ApplyTracks indexes it by track number, so Play has to come
 * before any posing. Update does nothing while m_playing is false.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TimelinePlayer, "TimelinePlayer");

void TimelinePlayer::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("m_asset", m_asset);
    f("m_playOnAwake", m_playOnAwake);
}

void TimelinePlayer::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
    m_asset = std::move(asset);
    // The bindings belong to the old asset's tracks, so playback stops here and Play must be
    // called again to size them for the new asset.
    m_bindings.clear();
    m_playing = false;
}

void TimelinePlayer::Awake() {
    if (m_playOnAwake) Play();
}

void TimelinePlayer::Play() {
    if (!m_asset) {
        Log::Error("TimelinePlayer on \"" + gameObject().name() + "\" has no timeline to play");
        return;
    }
    m_bindings.assign(m_asset->tracks().size(), ClipBindings{});
    m_time = 0.0f;
    m_playing = true;
    m_firstFrame = true;
}

void TimelinePlayer::Stop() { m_playing = false; }

GameObject* TimelinePlayer::TargetOf(const std::string& path) const {
    if (path.empty()) return &gameObject();
    Transform* found = transform().Find(path);
    return found ? &found->gameObject() : nullptr;
}

void TimelinePlayer::Update() {
    if (!m_playing) return;
    const float previous = m_time;
    const float duration = m_asset->duration();
    // The first frame stays at 0, so the opening pose is shown. Later steps stop exactly at the
    // end: 3.98 plus 0.05 in a 4 second timeline gives 4, not 4.03.
    if (!m_firstFrame) m_time = std::min(m_time + Time::deltaTime(), duration);
    ApplyTracks();
    FireSignals(previous, m_time, m_firstFrame);
    m_firstFrame = false;
    if (m_time >= duration) m_playing = false;
}

void TimelinePlayer::ApplyTracks() {
    const auto& tracks = m_asset->tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        GameObject* target = TargetOf(tracks[i].m_target);
        if (target == nullptr) continue;
        // The clip that started last at or before now drives the track; later ones wait.
        const TimelineClip* current = nullptr;
        for (const TimelineClip& clip : tracks[i].m_clips) {
            // With >= the later entry wins a tie: for starts 0, 2, 2 at time 3 the third clip is
            // chosen, and it is sampled at 1.
            if (clip.m_clip && clip.m_start <= m_time && (current == nullptr || clip.m_start >= current->m_start)) {
                current = &clip;
            }
        }
        if (current == nullptr) continue;
        ApplyPose(m_bindings[i].For(*current->m_clip, *target)->Sample(m_time - current->m_start));
    }
}

void TimelinePlayer::FireSignals(float from, float to, bool first) {
    for (const TimelineSignal& signal : m_asset->signals()) {
        // Leaving out `from` keeps a signal on a frame boundary from firing twice: one at 1.1
        // fires in the step 1.0 to 1.1, not in 1.1 to 1.2.
        const bool passed = first ? signal.m_time <= to : (signal.m_time > from && signal.m_time <= to);
        if (!passed) continue;
        GameObject* target = TargetOf(signal.m_target);
        if (target == nullptr) {
            Log::Error("TimelinePlayer: no object \"" + signal.m_target + "\" for signal " + signal.m_method);
            continue;
        }
        bool answered = false;
        for (const auto& component : target->components()) {
            if (ComponentRegistry::Invoke(*component, signal.m_method)) {
                answered = true;
                break;
            }
        }
        if (!answered) Log::Error("TimelinePlayer: nothing on \"" + target->name() + "\" answers " + signal.m_method);
    }
}

}  // namespace engine
