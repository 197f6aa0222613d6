#pragma once

#include <optional>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Where one state of a layer stands: normalized time 1 is the end of one pass. Looping states count
// on (2.5 is half-way through the third pass); others stop at 1.
struct StatePlayback {
    int state = -1;
    float normalizedTime = 0.0f;
    bool entered = false;  // not yet advanced since it was entered
};

// A Play or CrossFade waiting for the layer's next advance.
struct StateRequest {
    int state = -1;
    float normalizedTime = 0.0f;  // not finite: keep the time of a state already playing, else 0
    float fadeDuration = 0.0f;    // fraction of the current state's length; 0 switches at once
};

// The playback of one layer of a controller: the current state, an optional cross-fade into the
// next, requests applied at the next advance, exit-time transitions, and the events passed.
class AnimatorLayerPlayer {
public:
    explicit AnimatorLayerPlayer(const AnimatorLayer& layer);

    void Request(const StateRequest& request) { m_pending = request; }
    // Applies a pending request, then moves on by `deltaTime` seconds of animator time, following
    // transitions and appending every event passed, in order.
    void Advance(float deltaTime, std::vector<const AnimationEvent*>& events);

    const AnimatorLayer& layer() const { return *m_layer; }
    const StatePlayback& current() const { return m_current; }
    const std::optional<StatePlayback>& next() const { return m_next; }
    bool inTransition() const { return m_next.has_value(); }
    // Weight of the next state in the blend, 0..1.
    float blendWeight() const;

    const AnimatorState& StateAt(int index) const { return m_layer->m_states[static_cast<std::size_t>(index)]; }
    // Length of one pass in seconds at speed 1 (1 for a state without a clip).
    float StateLength(int index) const {
        const AnimatorState& state = StateAt(index);
        return state.m_clip ? state.m_clip->length() : 1.0f;
    }
    bool StateLoops(int index) const {
        const AnimatorState& state = StateAt(index);
        return state.m_clip && state.m_clip->isLooping();
    }

private:
    void ApplyPending();
    // Moves `playback` on by `seconds`; returns the unclamped normalized time reached.
    float Step(StatePlayback& playback, float seconds, std::vector<const AnimationEvent*>& events) const;
    void CollectEvents(const StatePlayback& playback, float from, float to,
                       std::vector<const AnimationEvent*>& events) const;
    // Seconds of animator time needed for one unit of normalized time of `state` (0 when instant).
    float SecondsPerPass(int state) const;
    void StartFade(int destination, float startTime, float normalizedDuration);
    void AdvanceFade(float seconds, std::vector<const AnimationEvent*>& events);

    const AnimatorLayer* m_layer;
    StatePlayback m_current;
    std::optional<StatePlayback> m_next;
    float m_fadeSeconds = 0.0f;
    float m_fadeElapsed = 0.0f;
    std::optional<StateRequest> m_pending;
};

}  // namespace engine
