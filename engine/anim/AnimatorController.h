#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// Leaves a state for another of the same layer once the source passes `m_exitTime` (normalized:
// 1 is the end of one pass), blending over `m_duration` (a fraction of the source's length).
struct AnimatorTransition {
    std::string m_destination;
    float m_exitTime = 1.0f;
    float m_duration = 0.0f;
    float m_offset = 0.0f;  // normalized start time in the destination
    int destinationIndex = -1;

    void Reflect(Fields& f) {
        f("m_destination", m_destination);
        f("m_exitTime", m_exitTime);
        f("m_duration", m_duration);
        f("m_offset", m_offset);
    }
};

// A state plays one clip (or none: then it lasts one second and animates nothing) at `m_speed`.
struct AnimatorState {
    std::string m_name;
    std::shared_ptr<const AnimationClip> m_clip;
    float m_speed = 1.0f;
    std::vector<AnimatorTransition> m_transitions;
    int shortNameHash = 0;
    int fullPathHash = 0;  // of "<layer>.<state>"

    void Reflect(Fields& f) {
        f("m_name", m_name);
        f("m_clip", m_clip);
        f("m_speed", m_speed);
        f("m_transitions", m_transitions);
    }
};

struct AnimatorLayer {
    std::string m_name;
    std::string m_defaultState;  // empty: the first state
    std::vector<AnimatorState> m_states;
    int defaultStateIndex = -1;

    void Reflect(Fields& f) {
        f("m_name", m_name);
        f("m_defaultState", m_defaultState);
        f("m_states", m_states);
    }
};

// A config asset "AnimatorController": layers of states joined by exit-time transitions.
//
//   {"type": "AnimatorController", "m_layers": [{"m_name": "Base Layer", "m_defaultState": "Idle",
//     "m_states": [{"m_name": "Idle", "m_clip": "Animations/Guard/Idle"},
//                  {"m_name": "Hit", "m_clip": "Animations/Guard/Hit", "m_speed": 1.5,
//                   "m_transitions": [{"m_destination": "Idle", "m_exitTime": 1, "m_duration": 0.25}]}]}]}
//
// A layer without a name is "Base Layer" (the first) or "Layer <n>"; without a default state it
// starts in its first. Unknown destinations and duplicate state names fail the load.
class AnimatorController {
public:
    const std::vector<AnimatorLayer>& layers() const { return m_layers; }
    std::vector<AnimatorLayer>& layers() { return m_layers; }
    // Index of the state whose short or full name hashes to `hash`, or -1.
    int FindState(std::size_t layer, int hash) const;

    // Works out hashes, default states and transition targets after the layers were filled in;
    // throws std::invalid_argument naming the layer and state when the graph cannot be played.
    void Prepare();

    void Reflect(Fields& f) { f("m_layers", m_layers); }
    static void CheckLoaded(AnimatorController& controller, const std::string& file);

private:
    std::vector<AnimatorLayer> m_layers;
};

}  // namespace engine
