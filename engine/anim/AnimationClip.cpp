/*
 * Builds animation clips from code or completes them after loading, and keeps three things true of
 * both: each curve's property is resolved to an address, events are in time order, and the content
 * length matches the last key or event. AddCurve and AddEvent restore these as they go, while
 * CheckLoaded does so once for a whole clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/Assets.h"

namespace engine {

namespace {

const bool s_registered = Assets::RegisterType<AnimationClip>("AnimationClip", &AnimationClip::CheckLoaded);

bool EarlierEvent(const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; }

}  // namespace

void AnimationClip::AddCurve(std::string path, std::string property, AnimationCurve curve) {
    const auto address = AnimatedProperties::Find(property);
    if (!address) throw std::invalid_argument("no animatable property \"" + property + "\"");
    m_curves.push_back(CurveBinding{std::move(path), std::move(property), std::move(curve), *address});
    FitLengthToContent();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound places an event after those of equal time, so they keep the order they were
    // added in.
    m_events.insert(std::upper_bound(m_events.begin(), m_events.end(), event, EarlierEvent), std::move(event));
    FitLengthToContent();
}

void AnimationClip::FitLengthToContent() {
    float end = 0.0f;
    // Keys are sorted, so the last is the latest. Keys to 0.5 and an event at 0.8 give 0.8.
    for (const auto& binding : m_curves)
        if (!binding.curve.keys().empty()) end = std::max(end, binding.curve.keys().back().time);
    for (const auto& event : m_events) end = std::max(end, event.time);
    m_contentLength = end;
}

void AnimationClip::CheckLoaded(AnimationClip& clip, const std::string& file) {
    for (std::size_t i = 0; i < clip.m_curves.size(); ++i) {
        CurveBinding& binding = clip.m_curves[i];
        const auto address = AnimatedProperties::Find(binding.property);
        if (!address)
            throw AssetError(file, "", "m_curves[" + std::to_string(i) + "].property",
                             "no animatable property \"" + binding.property + "\"");
        // The address is not among the reflected fields, so a loaded binding has none until now.
        binding.address = *address;
    }
    std::stable_sort(clip.m_events.begin(), clip.m_events.end(), EarlierEvent);
    clip.FitLengthToContent();
}

}  // namespace engine
