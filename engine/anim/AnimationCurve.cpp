/*
 * Evaluates keyframed curves by first mapping the time into the span of the keys, then finding the
 * segment around it and blending its end values and tangents with a cubic Hermite polynomial.
 * Changes to the keys go through KeysChanged, which sorts them and rebuilds the segments, so
 * evaluation can rely on m_segments matching m_keys. Wrap modes are applied at evaluation and need
 * no rebuild.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // From (0, 0) to (2, 10) the slope is 5, given to both inner tangents so that the cubic
    // becomes a straight line. Equal times would divide by zero and get a flat slope.
    const float slope = span == 0.0f ? 0.0f : (valueEnd - valueStart) / span;
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    m_keys = std::move(keys);
    KeysChanged();
}

std::size_t AnimationCurve::AddKey(const Keyframe& key) {
    // The key goes after any of equal time. The list is then already in order, so KeysChanged does
    // not move it and the index stays right.
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key, EarlierKey);
    const auto index = static_cast<std::size_t>(m_keys.insert(at, key) - m_keys.begin());
    KeysChanged();
    return index;
}

void AnimationCurve::KeysChanged() {
    // The stable sort keeps keys of equal time in their given order, which decides the direction
    // of a jump between them.
    if (!std::is_sorted(m_keys.begin(), m_keys.end(), EarlierKey))
        std::stable_sort(m_keys.begin(), m_keys.end(), EarlierKey);
    m_segments.clear();
    for (std::size_t i = 0; i + 1 < m_keys.size(); ++i) m_segments.push_back(SegmentBetween(m_keys[i], m_keys[i + 1]));
}

void AnimationCurve::Reflect(Fields& f) {
    f("keys", m_keys);
    // Content may list keys in any order; evaluation needs them sorted by time.
    KeysChanged();
    f("preWrapMode", m_preWrapMode);
    f("postWrapMode", m_postWrapMode);
}

float AnimationCurve::WrapTime(float time) const {
    const float first = m_keys.front().time;
    const float last = m_keys.back().time;
    const float span = last - first;
    // Without a span there is nothing to repeat over, so the time falls on the first key.
    if (span <= 0.0f) return first;
    // Times inside the span, both ends included, count as Clamp, so a looping curve still reaches
    // its last key's value at exactly that time.
    const CurveWrapMode mode = time < first ? m_preWrapMode : time > last ? m_postWrapMode : CurveWrapMode::Clamp;
    switch (mode) {
        // With keys from 1 to 3, time 3.5 is 2.5 past the first, repeats to 0.5 and becomes 1.5.
        case CurveWrapMode::Loop: return first + Mathf::Repeat(time - first, span);
        case CurveWrapMode::PingPong: return first + Mathf::PingPong(time - first, span);
        case CurveWrapMode::Clamp: break;
    }
    return Mathf::Clamp(time, first, last);
}

AnimationCurve::Segment AnimationCurve::SegmentBetween(const Keyframe& from, const Keyframe& to) {
    Segment segment;
    segment.startTime = from.time;
    segment.span = to.time - from.time;
    segment.startValue = from.value;
    segment.endValue = to.value;
    // Two keys at one time make a jump; returning here avoids dividing by the zero span.
    if (segment.span <= 0.0f) {
        segment.holds = true;
        segment.heldValue = to.value;
        return segment;
    }
    const float slope = (to.value - from.value) / segment.span;
    // Each key's mode sets only its own end of the segment, so the segment is straight only if
    // both tangents equal the slope.
    segment.outTangent = from.tangentMode == TangentMode::Linear ? slope : from.outTangent;
    segment.inTangent = to.tangentMode == TangentMode::Linear ? slope : to.inTangent;
    // Only the starting key's Constant mode holds the segment. An infinite tangent must hold too,
    // since multiplying it by a zero weight below would give NaN.
    if (from.tangentMode == TangentMode::Constant || !std::isfinite(segment.outTangent) ||
        !std::isfinite(segment.inTangent)) {
        segment.holds = true;
        segment.heldValue = from.value;
    }
    return segment;
}

float AnimationCurve::Evaluate(float time) const {
    std::size_t segment = 0;
    return Evaluate(time, segment);
}

float AnimationCurve::Evaluate(float time, std::size_t& segment) const {
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1) return m_keys.front().value;
    const float t = WrapTime(time);
    // Segment i covers the times from key i's up to, not including, key i + 1's: for those the
    // first key later than the time is key i + 1, as the search below would find.
    const bool inSegment = segment + 1 < m_keys.size() && m_keys[segment].time <= t && t < m_keys[segment + 1].time;
    if (!inSegment) {
        auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                     [](float value, const Keyframe& key) { return value < key.time; });
        // A time at or past the last key belongs to no segment, so the caller's `segment` is left
        // unchanged.
        if (next == m_keys.end()) return m_keys.back().value;
        if (next == m_keys.begin()) return m_keys.front().value;
        // With keys at 0, 1 and 2 and a time of 1, the search finds key 2, so segment 1 is used.
        segment = static_cast<std::size_t>(next - m_keys.begin()) - 1;
    }
    const Segment& from = m_segments[segment];
    if (from.holds) return from.heldValue;
    // The position within the segment, from 0 up to but not including 1.
    const float s = (t - from.startTime) / from.span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are in value per unit of time, so the span scales them to the 0 to 1 range of s.
    // EaseInOut from (0, 0) to (2, 10) at time 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    return h00 * from.startValue + h10 * from.span * from.outTangent + h01 * from.endValue +
           h11 * from.span * from.inTangent;
}

}  // namespace engine
