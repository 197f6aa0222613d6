/*
 * Builds a tree of volume groups with named snapshots from JSON, and fades between the snapshots
 * over time. Groups sit in a flat list where a parent always precedes its children, and each
 * snapshot holds one dB value per group in the same order, so one index serves both.
 * TransitionToSnapshot either applies the target at once or records a transition that Update then
 * advances. Both routes end in SetCurrentVolumes, which stores the new levels and notifies the
 * listeners. EffectiveGain is computed from the current levels on demand, so nothing derived from
 * them has to be refreshed.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

// Fails on a misspelt optional field, such as "volum", which would otherwise be ignored and leave
// the default in force without notice.
void RejectUnknownKeys(const json& object, const std::set<std::string>& known, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (!known.contains(key)) {
            throw std::invalid_argument(where + ": unknown field \"" + key + "\"");
        }
    }
}

const json& RequireObject(const json& value, const std::string& where) {
    if (!value.is_object()) {
        throw std::invalid_argument(where + " must be an object");
    }
    return value;
}

std::string RequireName(const json& object, const std::string& where) {
    const auto found = object.find("name");
    if (found == object.end() || !found->is_string() || found->get<std::string>().empty()) {
        throw std::invalid_argument(where + ": \"name\" must be a non-empty string");
    }
    return found->get<std::string>();
}

float RequireVolume(const json& value, const std::string& where) {
    if (!value.is_number()) {
        throw std::invalid_argument(where + " must be a number of dB");
    }
    const double decibels = value.get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // Both limits are themselves allowed.
    if (!(decibels >= AudioMixer::MIN_VOLUME_DB && decibels <= AudioMixer::MAX_VOLUME_DB)) {
        throw std::invalid_argument(where + " must lie between -80 and 20 dB");
    }
    return static_cast<float>(decibels);
}

}  // namespace

// A handle made of a mixer and an index. It shares ownership, so the mixer lives at least as long
// as its handles. The null test comes first because groupCount() is called through the pointer.
AudioMixerGroup::AudioMixerGroup(std::shared_ptr<AudioMixer> mixer, std::size_t index)
    : m_mixer(std::move(mixer)), m_index(index) {
    if (!m_mixer || m_index >= m_mixer->groupCount()) {
        throw std::out_of_range("mixer group index " + std::to_string(index) + " is out of range");
    }
}

const std::string& AudioMixerGroup::name() const { return m_mixer->GroupName(m_index); }

const std::string& AudioMixerGroup::path() const { return m_mixer->GroupPath(m_index); }

float AudioMixerGroup::EffectiveGain() const { return m_mixer->EffectiveGain(m_index); }

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const json& description) {
    RequireObject(description, "audio mixer");
    RejectUnknownKeys(description, {"groups", "snapshots", "startSnapshot"}, "audio mixer");

    // Owned by a shared_ptr from the start, which shared_from_this() in Group and
    // FindMatchingGroups depends on.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    const auto groups = description.find("groups");
    if (groups == description.end() || !groups->is_array() || groups->empty()) {
        throw std::invalid_argument("audio mixer: \"groups\" must be a non-empty list");
    }
    for (const json& entry : *groups) {
        const std::string where = "audio mixer group " + std::to_string(mixer->m_groups.size());
        RequireObject(entry, where);
        RejectUnknownKeys(entry, {"name", "parent", "volume"}, where);
        GroupData group;
        group.name = RequireName(entry, where);
        const std::string named = "audio mixer group \"" + group.name + "\"";
        // Names must be unique across the whole tree, not just among siblings, because parents,
        // snapshot volumes and Group() refer to groups by bare name.
        if (std::any_of(mixer->m_groups.begin(), mixer->m_groups.end(),
                        [&](const GroupData& other) { return other.name == group.name; })) {
            throw std::invalid_argument(named + " is listed twice");
        }
        const auto parent = entry.find("parent");
        if (mixer->m_groups.empty()) {
            if (parent != entry.end()) {
                throw std::invalid_argument(named + " comes first, so it is the root and takes no \"parent\"");
            }
            group.path = group.name;
        } else {
            if (parent == entry.end() || !parent->is_string()) {
                throw std::invalid_argument(named + ": \"parent\" must name a group listed before it");
            }
            // Searching just the groups read so far forces parents to come first. That rules out
            // cycles and self-parenting, so the walk in EffectiveGain always ends at the root.
            const auto found = std::find_if(mixer->m_groups.begin(), mixer->m_groups.end(),
                                            [&](const GroupData& other) { return other.name == *parent; });
            if (found == mixer->m_groups.end()) {
                throw std::invalid_argument(named + ": parent \"" + parent->get<std::string>() +
                                            "\" is not listed before it");
            }
            group.parent = static_cast<std::size_t>(found - mixer->m_groups.begin());
            // The parent's path is already complete here: "Music" under the root "Master" becomes
            // "Master/Music".
            group.path = found->path + "/" + group.name;
        }
        if (const auto volume = entry.find("volume"); volume != entry.end()) {
            group.ownDb = RequireVolume(*volume, named + " \"volume\"");
        }
        group.currentDb = group.ownDb;
        mixer->m_groups.push_back(std::move(group));
    }

    if (const auto snapshots = description.find("snapshots"); snapshots != description.end()) {
        if (!snapshots->is_array()) {
            throw std::invalid_argument("audio mixer: \"snapshots\" must be a list");
        }
        for (const json& entry : *snapshots) {
            const std::string where = "audio mixer snapshot " + std::to_string(mixer->m_snapshotNames.size());
            RequireObject(entry, where);
            RejectUnknownKeys(entry, {"name", "volumes"}, where);
            const std::string name = RequireName(entry, where);
            const std::string named = "audio mixer snapshot \"" + name + "\"";
            if (mixer->HasSnapshot(name)) {
                throw std::invalid_argument(named + " is listed twice");
            }
            // Starts from each group's own volume, so a snapshot needs to list just the groups it
            // changes. The groups must be read before the snapshots for this to work.
            std::vector<float> volumes;
            for (const GroupData& group : mixer->m_groups) {
                volumes.push_back(group.ownDb);
            }
            if (const auto listed = entry.find("volumes"); listed != entry.end()) {
                RequireObject(*listed, named + " \"volumes\"");
                for (const auto& [groupName, value] : listed->items()) {
                    const auto group = std::find_if(mixer->m_groups.begin(), mixer->m_groups.end(),
                                                    [&name = groupName](const GroupData& g) { return g.name == name; });
                    if (group == mixer->m_groups.end()) {
                        throw std::invalid_argument(named + ": unknown group \"" + groupName + "\"");
                    }
                    // The position in m_groups is also the slot in the snapshot's volume list.
                    volumes[static_cast<std::size_t>(group - mixer->m_groups.begin())] =
                        RequireVolume(value, named + " volume of \"" + groupName + "\"");
                }
            }
            mixer->m_snapshotNames.push_back(name);
            mixer->m_snapshotVolumes.push_back(std::move(volumes));
        }
    }

    // Without "startSnapshot" the first listed snapshot applies, and without snapshots the groups
    // keep their own volumes. A duration of 0 sets the levels at once, so the mixer is returned
    // with no fade pending.
    if (const auto start = description.find("startSnapshot"); start != description.end()) {
        if (!start->is_string() || !mixer->HasSnapshot(start->get<std::string>())) {
            throw std::invalid_argument("audio mixer: \"startSnapshot\" must name one of its snapshots");
        }
        mixer->TransitionToSnapshot(start->get<std::string>(), 0.0f);
    } else if (!mixer->m_snapshotNames.empty()) {
        mixer->TransitionToSnapshot(mixer->m_snapshotNames.front(), 0.0f);
    }
    return mixer;
}

std::vector<AudioMixerGroup> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<AudioMixerGroup> found;
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        // Matches text anywhere in the full path: "Music" finds "Master/Music" and also its child
        // "Master/Music/Drums". An empty subPath matches every group.
        if (m_groups[i].path.find(subPath) != std::string::npos) {
            found.emplace_back(shared_from_this(), i);
        }
    }
    return found;
}

AudioMixerGroup AudioMixer::Group(std::string_view name) {
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].name == name) {
            return AudioMixerGroup(shared_from_this(), i);
        }
    }
    throw std::out_of_range("audio mixer has no group \"" + std::string(name) + "\"");
}

const AudioMixer::GroupData& AudioMixer::At(std::size_t index) const {
    if (index >= m_groups.size()) {
        throw std::out_of_range("mixer group index " + std::to_string(index) + " is out of range");
    }
    return m_groups[index];
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The bottom of the range means silence: the formula would still give 0.0001 at -80 dB. Above
    // it, -20 dB gives 0.1, 0 dB gives 1 and 20 dB gives 10.
    if (decibels <= MIN_VOLUME_DB) {
        return 0.0f;
    }
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::EffectiveGain(std::size_t index) const {
    float gain = 1.0f;
    // Multiplies the gains from the group up to the root, which has no parent. A group at -20 dB
    // under a root at -20 dB yields 0.1 * 0.1 = 0.01. At() throws for a bad starting index before
    // m_groups is indexed with it.
    for (std::optional<std::size_t> at = index; at; at = m_groups[*at].parent) {
        gain *= DecibelsToGain(At(*at).currentDb);
    }
    return gain;
}

bool AudioMixer::HasSnapshot(std::string_view name) const {
    return std::find(m_snapshotNames.begin(), m_snapshotNames.end(), name) != m_snapshotNames.end();
}

const std::vector<float>& AudioMixer::SnapshotVolumes(std::string_view name) const {
    const auto found = std::find(m_snapshotNames.begin(), m_snapshotNames.end(), name);
    if (found == m_snapshotNames.end()) {
        throw std::out_of_range("audio mixer has no snapshot \"" + std::string(name) + "\"");
    }
    return m_snapshotVolumes[static_cast<std::size_t>(found - m_snapshotNames.begin())];
}

void AudioMixer::TransitionToSnapshot(std::string_view name, float seconds) {
    // Looked up first, so an unknown name throws before the current snapshot or a running fade is
    // touched.
    const std::vector<float>& target = SnapshotVolumes(name);
    m_currentSnapshot = std::string(name);
    // Zero, negative and NaN durations all land here, which keeps the division by duration in
    // Update well defined. Any running fade is dropped so that it cannot overwrite the new levels.
    if (!(seconds > 0.0f)) {
        m_transition.reset();
        SetCurrentVolumes(target);
        return;
    }
    Transition transition;
    // Starts from the levels as they are now, so a fade that interrupts another continues from the
    // point reached, without a jump.
    for (const GroupData& group : m_groups) {
        transition.fromDb.push_back(group.currentDb);
    }
    transition.toDb = target;
    transition.duration = seconds;
    m_transition = std::move(transition);
}

void AudioMixer::Update(float deltaSeconds) {
    if (!m_transition) {
        return;
    }
    Transition& transition = *m_transition;
    // A negative step counts as 0, so a fade never runs backwards.
    transition.elapsed += std::max(0.0f, deltaSeconds);
    const float progress = std::min(1.0f, transition.elapsed / transition.duration);
    std::vector<float> volumes(m_groups.size());
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        // Interpolates in dB, not in linear gain: from 0 to -20 dB over 2 s, the level after 0.5 s
        // is -5 dB. At the end the target is copied as is, so no rounding error remains.
        volumes[i] = progress >= 1.0f ? transition.toDb[i]
                                      : transition.fromDb[i] + (transition.toDb[i] - transition.fromDb[i]) * progress;
    }
    // Cleared before the listeners run in SetCurrentVolumes, because a listener may start a new
    // transition and clearing later would discard it. The reference above is dead from here on, so
    // the volumes are computed beforehand.
    if (progress >= 1.0f) {
        m_transition.reset();
    }
    SetCurrentVolumes(volumes);
}

void AudioMixer::SetCurrentVolumes(const std::vector<float>& decibels) {
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        m_groups[i].currentDb = decibels[i];
    }
    // Comes after the loop, so listeners see every group at its new level rather than a
    // half-updated mix.
    NotifyChanged();
}

AudioMixer::ListenerId AudioMixer::AddChangeListener(std::function<void()> listener) {
    // Ids count up and are not reused, so removing a listener twice cannot hit one added later.
    const ListenerId id = m_nextListenerId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void AudioMixer::RemoveChangeListener(ListenerId id) { m_listeners.erase(id); }

void AudioMixer::NotifyChanged() {
    // Takes the ids first, since listeners may add or remove entries while they run. One added
    // during this round is not in the list and waits for the next change.
    std::vector<ListenerId> ids;
    for (const auto& [id, listener] : m_listeners) {
        ids.push_back(id);
    }
    for (const ListenerId id : ids) {
        // Looked up again: an earlier listener may have removed this one.
        if (const auto found = m_listeners.find(id); found != m_listeners.end()) {
            // Calls a copy, so a listener that removes itself does not destroy the function object
            // it is running in.
            const auto listener = found->second;
            listener();
        }
    }
}

}  // namespace engine
