/*
 * Plays one layer: a current state, plus a next state while a fade runs. Advance first applies the
 * pending request, then steps the current state and follows exit-time transitions, carrying unused
 * time into the destination. Times are normalized to passes of the clip, and Step collects the
 * events they cross. The entered flag marks a state that has not been stepped yet, so that events
 * and exit times lying exactly on its start still count.
 */
#include "engine/anim/AnimatorLayerPlayer.h"

#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Zero-length clips and zero-duration transitions could otherwise chain forever in one advance.
constexpr int kMaxTransitionsPerAdvance = 8;
// A huge step over a very short looping clip fires the events of its last passes only.
constexpr long kMaxEventPasses = 64;
// The smallest normal float: clips no longer than this count as instant, which keeps divisions by
// length sound.
constexpr float kInstantLength = std::numeric_limits<float>::min();

// The normalized time at which `transition` fires during a step from `from` to `to`, if it does.
std::optional<float> ExitCrossing(const AnimatorTransition& transition, const StatePlayback& before, float to,
                                  bool loops) {
    const float exit = transition.m_exitTime;
    const float from = before.normalizedTime;
    if (to < exit) return std::nullopt;
    // The first time past the exit point fires at the exit time itself, in looping states too.
    if (from < exit) return exit;
    // A looping state with an exit time inside its pass may leave at that point of any pass.
    if (loops && exit < 1.0f && std::floor(to - exit) > std::floor(from - exit))
        return exit + std::floor(from - exit) + 1.0f;
    // A state entered at or past its exit time leaves at once; a non-looping one would otherwise
    // never cross that point.
    if (before.entered) return from;
    return std::nullopt;
}

}  // namespace

AnimatorLayerPlayer::AnimatorLayerPlayer(const AnimatorLayer& layer) : m_layer(&layer) {
    m_current = StatePlayback{layer.defaultStateIndex, 0.0f, true};
}

float AnimatorLayerPlayer::SecondsPerPass(int index) const {
    const float length = StateLength(index);
    const float speed = std::fabs(StateAt(index).m_speed);
    // Zero tells Advance that the state uses up no time; a speed of 0 gives infinity, as a pass
    // never ends.
    if (length <= kInstantLength) return 0.0f;
    return speed > 0.0f ? length / speed : Mathf::Infinity;
}

float AnimatorLayerPlayer::blendWeight() const {
    if (!m_next) return 0.0f;
    return m_fadeSeconds > 0.0f ? Mathf::Clamp01(m_fadeElapsed / m_fadeSeconds) : 1.0f;
}

void AnimatorLayerPlayer::StartFade(int destination, float startTime, float normalizedDuration) {
    m_next = StatePlayback{destination, startTime, true};
    // Measured on the source's length without its speed: 0.25 of a 2 second state fades for 0.5
    // seconds.
    m_fadeSeconds = normalizedDuration * StateLength(m_current.state);
    m_fadeElapsed = 0.0f;
}

void AnimatorLayerPlayer::ApplyPending() {
    if (!m_pending) return;
    const StateRequest request = *m_pending;
    m_pending.reset();
    const bool keepTime = !std::isfinite(request.normalizedTime);
    // Playing the state that already runs, with no time given and no fade under way, changes
    // nothing.
    if (keepTime && request.fadeDuration <= 0.0f && request.state == m_current.state && !m_next) return;
    float start = keepTime ? 0.0f : request.normalizedTime;
    // Looping states may start several passes in, such as at 2.5; others are held between 0 and 1.
    if (!StateLoops(request.state)) start = Mathf::Clamp01(start);
    if (request.fadeDuration > 0.0f) {
        StartFade(request.state, start, request.fadeDuration);
    } else {
        m_next.reset();
        m_current = StatePlayback{request.state, start, true};
    }
}

float AnimatorLayerPlayer::Step(StatePlayback& playback, float seconds,
                                std::vector<const AnimationEvent*>& events) const {
    const float from = playback.normalizedTime;
    const float length = StateLength(playback.state);
    float raw = 1.0f;
    // From 0.8, half a second at speed 2 over a 2 second clip gives 1.3. A non-looping state
    // stores 1, but 1.3 is returned so that the caller can tell how far the step overshot.
    if (length > kInstantLength) raw = from + seconds * StateAt(playback.state).m_speed / length;
    else if (from > 1.0f) raw = from;
    const float reached = StateLoops(playback.state) ? raw : Mathf::Clamp01(raw);
    CollectEvents(playback, from, reached, events);
    playback.normalizedTime = reached;
    return raw;
}

void AnimatorLayerPlayer::CollectEvents(const StatePlayback& playback, float from, float to,
                                        std::vector<const AnimationEvent*>& events) const {
    const auto& clip = StateAt(playback.state).m_clip;
    // Playback running backwards fires no events.
    if (!clip || clip->events().empty() || to < from) return;
    const float length = clip->length();
    if (length <= kInstantLength) {
        if (playback.entered)
            for (const auto& event : clip->events()) events.push_back(&event);
        return;
    }
    const double start = static_cast<double>(from) * length;
    const double end = static_cast<double>(to) * length;
    long firstPass = 0;
    long lastPass = 0;
    if (clip->isLooping()) {
        firstPass = static_cast<long>(std::floor(start / length));
        lastPass = static_cast<long>(std::floor(end / length));
        if (lastPass - firstPass >= kMaxEventPasses) firstPass = lastPass - kMaxEventPasses + 1;
    }
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        for (const auto& event : clip->events()) {
            const double at = event.time + static_cast<double>(pass) * length;
            // The start is left out and the end included, so an event on the border of two steps
            // fires once. Looping from 0.75 to 1.25 of a 2 second clip covers 1.5 to 2.5 seconds,
            // and an event at 0.25 fires in the second pass at 2.25.
            const bool afterStart = at > start || (playback.entered && at == start);
            if (afterStart && at <= end) events.push_back(&event);
        }
    }
}

void AnimatorLayerPlayer::AdvanceFade(float seconds, std::vector<const AnimationEvent*>& events) {
    Step(*m_next, seconds, events);
    m_next->entered = false;
    // The size of the step counts, so a fade also finishes when the animator runs backwards.
    m_fadeElapsed += std::fabs(seconds);
    if (m_fadeElapsed >= m_fadeSeconds) {
        m_current = *m_next;
        m_next.reset();
    }
}

void AnimatorLayerPlayer::Advance(float deltaTime, std::vector<const AnimationEvent*>& events) {
    ApplyPending();
    float remaining = deltaTime;
    for (int hop = 0; hop < kMaxTransitionsPerAdvance; ++hop) {
        const StatePlayback before = m_current;
        const float raw = Step(m_current, remaining, events);
        m_current.entered = false;
        // While a fade runs both states advance, and no exit-time transitions are looked at.
        if (m_next) {
            AdvanceFade(remaining, events);
            return;
        }
        const AnimatorState& state = StateAt(before.state);
        // Transitions are tried in listed order and the first that fires is taken.
        for (const AnimatorTransition& transition : state.m_transitions) {
            const auto crossing = ExitCrossing(transition, before, raw, StateLoops(before.state));
            if (!crossing) continue;
            const float overshoot = raw - *crossing;
            const float perPass = SecondsPerPass(before.state);
            // Overshooting by 0.25 of a 2 second pass hands 0.5 seconds to the destination. An
            // instant state passes on the whole step, and the test for a positive overshoot avoids
            // multiplying 0 by infinity.
            remaining = perPass == 0.0f ? remaining : (overshoot > 0.0f ? overshoot * perPass : 0.0f);
            const int destination = transition.destinationIndex;
            const float offset = StateLoops(destination) ? transition.m_offset : Mathf::Clamp01(transition.m_offset);
            if (transition.m_duration > 0.0f) {
                StartFade(destination, offset, transition.m_duration);
                AdvanceFade(remaining, events);
                return;
            }
            m_current = StatePlayback{destination, offset, true};
            break;
        }
        // No transition was taken. The entered flag tells this apart from a state that transitions
        // to itself, which goes round again.
        if (m_current.state == before.state && !m_current.entered) return;
    }
}

}  // namespace engine
