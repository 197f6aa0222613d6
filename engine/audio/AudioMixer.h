#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AudioMixer;

// Handle to one group of a mixer; cheap to copy, keeps its mixer alive.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::shared_ptr<AudioMixer> mixer, std::size_t index);

    const std::shared_ptr<AudioMixer>& mixer() const { return m_mixer; }
    std::size_t index() const { return m_index; }
    const std::string& name() const;
    // Names from the root down, joined by '/': "Master/Music".
    const std::string& path() const;
    float EffectiveGain() const;

    bool operator==(const AudioMixerGroup& other) const { return m_mixer == other.m_mixer && m_index == other.m_index; }

private:
    std::shared_ptr<AudioMixer> m_mixer;
    std::size_t m_index;
};

// A tree of groups with volumes in dB and named snapshots of those volumes.
//
// Description (JSON):
//   {
//     "groups": [
//       {"name": "Master"},
//       {"name": "Music", "parent": "Master", "volume": -3},
//       {"name": "SFX", "parent": "Master"}
//     ],
//     "snapshots": [
//       {"name": "All"},
//       {"name": "None", "volumes": {"Music": -80, "SFX": -80}}
//     ],
//     "startSnapshot": "All"
//   }
// - "groups" (required, non-empty): listed in the mixer's order. The first is the root and has no
//   "parent"; every other group names a parent listed before it. Names are unique. "volume" is the
//   group's own volume in dB (default 0).
// - "snapshots" (optional): each sets the volume of every group: the listed ones to the given dB,
//   the others to their own "volume".
// - "startSnapshot" (optional): the snapshot in effect at creation; the first snapshot otherwise,
//   the groups' own volumes when there are no snapshots.
// Volumes lie in [-80, 20] dB; -80 dB is silence. Unknown keys and any other mistake throw
// std::invalid_argument naming the field.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float MIN_VOLUME_DB = -80.0f;
    static constexpr float MAX_VOLUME_DB = 20.0f;

    using ListenerId = std::uint64_t;

    static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& description);

    // Groups whose path contains subPath, in the mixer's order; an empty subPath matches all.
    std::vector<AudioMixerGroup> FindMatchingGroups(std::string_view subPath);
    // Throws std::out_of_range naming the group.
    AudioMixerGroup Group(std::string_view name);

    std::size_t groupCount() const { return m_groups.size(); }
    const std::string& GroupName(std::size_t index) const { return At(index).name; }
    const std::string& GroupPath(std::size_t index) const { return At(index).path; }
    float GroupVolumeDb(std::size_t index) const { return At(index).currentDb; }
    // Linear gain of the group times that of every group above it.
    float EffectiveGain(std::size_t index) const;

    bool HasSnapshot(std::string_view name) const;
    const std::vector<std::string>& snapshotNames() const { return m_snapshotNames; }
    // The snapshot last transitioned to (or started with); empty when the mixer has none.
    const std::string& currentSnapshot() const { return m_currentSnapshot; }
    // At once when seconds <= 0; otherwise each group's dB moves linearly from its current value
    // over that many seconds of Update time. Throws std::out_of_range for an unknown name.
    void TransitionToSnapshot(std::string_view name, float seconds);
    bool transitioning() const { return m_transition.has_value(); }
    void Update(float deltaSeconds);

    // Called after every change of group volumes. Listeners may remove themselves while called.
    ListenerId AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(ListenerId id);

    static float DecibelsToGain(float decibels);

private:
    struct GroupData {
        std::string name;
        std::string path;
        std::optional<std::size_t> parent;
        float ownDb = 0.0f;
        float currentDb = 0.0f;
    };
    struct Transition {
        std::vector<float> fromDb;
        std::vector<float> toDb;
        float duration = 0.0f;
        float elapsed = 0.0f;
    };

    AudioMixer() = default;
    const GroupData& At(std::size_t index) const;
    const std::vector<float>& SnapshotVolumes(std::string_view name) const;
    void SetCurrentVolumes(const std::vector<float>& decibels);
    void NotifyChanged();

    std::vector<GroupData> m_groups;
    std::vector<std::string> m_snapshotNames;
    std::vector<std::vector<float>> m_snapshotVolumes;  // per snapshot, per group
    std::string m_currentSnapshot;
    std::optional<Transition> m_transition;
    std::map<ListenerId, std::function<void()>> m_listeners;
    ListenerId m_nextListenerId = 1;
};

}  // namespace engine
