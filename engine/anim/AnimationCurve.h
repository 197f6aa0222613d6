#pragma once

#include <vector>

#include "engine/assets/Fields.h"

namespace engine {

// How a key shapes the segments next to it. Free uses the stored tangents; Linear aims straight at
// the neighbouring key; Constant holds the key's value until the next key.
enum class TangentMode { Free, Linear, Constant };

// What a curve does outside the time span of its keys.
enum class CurveWrapMode { Clamp, Loop, PingPong };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    TangentMode tangentMode = TangentMode::Free;

    void Reflect(Fields& f) {
        f("time", time);
        f("value", value);
        f("inTangent", inTangent);
        f("outTangent", outTangent);
        f("tangentMode", tangentMode);
    }
};

// A keyframed function of time with cubic Hermite segments. Used for animation clips, line widths
// and easing curves. An infinite tangent makes its segment constant, as with TangentMode::Constant.
// In content: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2, "tangentMode": "Free"},
// {"time": 1, "value": 1, "tangentMode": "Linear"}], "preWrapMode": "Clamp", "postWrapMode": "Loop"};
// every member may be left out.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat tangents at both ends: slow start, slow finish.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // The same value. Looks first in segment `segment` (index of its first key; any number will
    // do) and leaves there the segment it used, so that a caller sampling on through time finds
    // it at once.
    float Evaluate(float time, std::size_t& segment) const;

    const std::vector<Keyframe>& keys() const { return m_keys; }
    std::size_t length() const { return m_keys.size(); }
    void SetKeys(std::vector<Keyframe> keys);
    // Inserts in time order; returns the key's index.
    std::size_t AddKey(const Keyframe& key);
    std::size_t AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

    CurveWrapMode preWrapMode() const { return m_preWrapMode; }
    CurveWrapMode postWrapMode() const { return m_postWrapMode; }
    void SetPreWrapMode(CurveWrapMode mode) { m_preWrapMode = mode; }
    void SetPostWrapMode(CurveWrapMode mode) { m_postWrapMode = mode; }

    void Reflect(Fields& f);

private:
    // What evaluation needs of the stretch from one key to the next, worked out when keys change.
    struct Segment {
        float startTime = 0.0f;
        float span = 0.0f;
        float startValue = 0.0f;
        float endValue = 0.0f;
        float outTangent = 0.0f;  // of the start key, a Linear one's slope filled in
        float inTangent = 0.0f;   // of the end key, likewise
        bool holds = false;       // constant over the segment, at heldValue
        float heldValue = 0.0f;
    };
    static Segment SegmentBetween(const Keyframe& from, const Keyframe& to);
    float WrapTime(float time) const;
    // Sorts the keys if they are not, and works out their segments again.
    void KeysChanged();

    std::vector<Keyframe> m_keys;
    std::vector<Segment> m_segments;  // m_segments[i] runs from key i to key i + 1
    CurveWrapMode m_preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode m_postWrapMode = CurveWrapMode::Clamp;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TangentMode, {"Free", engine::TangentMode::Free}, {"Linear", engine::TangentMode::Linear},
                  {"Constant", engine::TangentMode::Constant});
ENGINE_ENUM_NAMES(engine::CurveWrapMode, {"Clamp", engine::CurveWrapMode::Clamp}, {"Loop", engine::CurveWrapMode::Loop},
                  {"PingPong", engine::CurveWrapMode::PingPong});
