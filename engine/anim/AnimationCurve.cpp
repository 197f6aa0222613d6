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
    SortKeys();
}

std::size_t AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key, EarlierKey);
    return static_cast<std::size_t>(m_keys.insert(at, key) - m_keys.begin());
}

void AnimationCurve::SortKeys() {
    if (!std::is_sorted(m_keys.begin(), m_keys.end(), EarlierKey))
        std::stable_sort(m_keys.begin(), m_keys.end(), EarlierKey);
}

void AnimationCurve::Reflect(Fields& f) {
    f("keys", m_keys);
    // Content may list keys in any order; evaluation needs them sorted by time.
    SortKeys();
    f("preWrapMode", m_preWrapMode);
    f("postWrapMode", m_postWrapMode);
}

float AnimationCurve::WrapTime(float time) const {
    const float first = m_keys.front().time;
    const float last = m_keys.back().time;
    const float span = last - first;
    if (span <= 0.0f) return first;
    const CurveWrapMode mode = time < first ? m_preWrapMode : time > last ? m_postWrapMode : CurveWrapMode::Clamp;
    switch (mode) {
        case CurveWrapMode::Loop: return first + Mathf::Repeat(time - first, span);
        case CurveWrapMode::PingPong: return first + Mathf::PingPong(time - first, span);
        case CurveWrapMode::Clamp: break;
    }
    return Mathf::Clamp(time, first, last);
}

float AnimationCurve::EvaluateSegment(const Keyframe& from, const Keyframe& to, float time) const {
    const float span = to.time - from.time;
    if (span <= 0.0f) return to.value;
    const float slope = (to.value - from.value) / span;
    const float outTangent = from.tangentMode == TangentMode::Linear ? slope : from.outTangent;
    const float inTangent = to.tangentMode == TangentMode::Linear ? slope : to.inTangent;
    if (from.tangentMode == TangentMode::Constant || !std::isfinite(outTangent) || !std::isfinite(inTangent))
        return from.value;

    const float s = (time - from.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * from.value + h10 * span * outTangent + h01 * to.value + h11 * span * inTangent;
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1) return m_keys.front().value;
    const float t = WrapTime(time);
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                 [](float value, const Keyframe& key) { return value < key.time; });
    if (next == m_keys.end()) return m_keys.back().value;
    if (next == m_keys.begin()) return m_keys.front().value;
    return EvaluateSegment(*(next - 1), *next, t);
}

}  // namespace engine
