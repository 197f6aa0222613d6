#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationCurve.h"

namespace engine {

// One animated value: a property of the object at `path` below the animator ("" is the animator's
// own object, "Arm/Hand" a grandchild).
struct CurveBinding {
    std::string path;
    std::string property;
    AnimationCurve curve;
    // Filled when the clip loads.
    PropertyAddress address;

    void Reflect(Fields& f) {
        f("path", path);
        f("property", property);
        f("curve", curve);
    }
};

// A named method called on the animator's object when playback passes `time` (seconds).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;

    void Reflect(Fields& f) {
        f("time", time);
        f("functionName", functionName);
        f("stringParameter", stringParameter);
    }
};

// A config asset "AnimationClip": curves and events over `m_length` seconds. Without a length the
// clip lasts until its last key or event.
//
//   {"type": "AnimationClip", "m_length": 0.5, "m_loop": false,
//    "m_curves": [{"path": "Panel", "property": "localEulerAngles.y",
//                  "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]}},
//                 {"path": "Notice", "property": "m_IsActive", "curve": {"keys": [{"time": 0, "value": 1}]}}],
//    "m_events": [{"time": 0.5, "functionName": "Opened", "stringParameter": ""}]}
//
// Properties: localPosition / localEulerAngles / localScale with .x .y .z, m_IsActive, and those
// other modules register with AnimatedProperties. An unknown one fails the load.
class AnimationClip {
public:
    float length() const { return m_length >= 0.0f ? m_length : m_contentLength; }
    bool isLooping() const { return m_loop; }
    const std::vector<CurveBinding>& curves() const { return m_curves; }
    // In time order.
    const std::vector<AnimationEvent>& events() const { return m_events; }

    void SetLength(float seconds) { m_length = seconds; }
    void SetLooping(bool loop) { m_loop = loop; }
    // Throws std::invalid_argument for a property no module registered.
    void AddCurve(std::string path, std::string property, AnimationCurve curve);
    void AddEvent(AnimationEvent event);

    void Reflect(Fields& f) {
        f("m_length", m_length);
        f("m_loop", m_loop);
        f("m_curves", m_curves);
        f("m_events", m_events);
    }

    // Completes a clip read from a file; throws AssetError naming `file` for a bad binding.
    static void CheckLoaded(AnimationClip& clip, const std::string& file);

private:
    void FitLengthToContent();

    float m_length = -1.0f;
    float m_contentLength = 0.0f;
    bool m_loop = false;
    std::vector<CurveBinding> m_curves;
    std::vector<AnimationEvent> m_events;
};

}  // namespace engine
