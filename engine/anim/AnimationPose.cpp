#include "engine/anim/AnimationPose.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

bool SameSlot(const PoseEntry& entry, const GameObject* target, const AnimatedProperty* property) {
    return entry.target.Get() == target && entry.property == property;
}

float ClipTime(const AnimationClip& clip, float time) {
    const float length = clip.length();
    if (length <= 0.0f) return 0.0f;
    if (clip.isLooping()) return Mathf::Repeat(time, length);
    return Mathf::Clamp(time, 0.0f, length);
}

}  // namespace

BoundClip::BoundClip(const AnimationClip& clip, GameObject& root) : m_clip(&clip) {
    for (std::size_t index = 0; index < clip.curves().size(); ++index) {
        const CurveBinding& binding = clip.curves()[index];
        Transform* found = root.transform().Find(binding.path);
        if (!found) {
            Log::Warning("Animator on '" + root.name() + "': no child \"" + binding.path + "\" for property \"" +
                         binding.property + "\"");
            continue;
        }
        m_curves.push_back(
            {Ref<GameObject>(&found->gameObject()), binding.address.property, binding.address.component, index});
    }
    // Curves of one property of one object next to each other, in order of first appearance, so
    // that a sample writes each property once and runs are the same every time.
    std::vector<std::pair<const GameObject*, const AnimatedProperty*>> groups;
    std::vector<std::size_t> groupOf;
    for (const BoundCurve& curve : m_curves) {
        const auto key = std::make_pair(static_cast<const GameObject*>(curve.target.Get()), curve.property);
        auto it = std::find(groups.begin(), groups.end(), key);
        if (it == groups.end()) it = groups.insert(groups.end(), key);
        groupOf.push_back(static_cast<std::size_t>(it - groups.begin()));
    }
    std::vector<std::size_t> order(m_curves.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return groupOf[a] < groupOf[b]; });
    std::vector<BoundCurve> grouped;
    grouped.reserve(m_curves.size());
    for (std::size_t i : order) grouped.push_back(m_curves[i]);
    m_curves = std::move(grouped);
    m_slots = groups.size();
}

AnimationPose BoundClip::Sample(float time) const {
    const float clipTime = ClipTime(*m_clip, time);
    AnimationPose pose;
    pose.reserve(m_slots);
    for (const BoundCurve& curve : m_curves) {
        GameObject* target = curve.target.Get();
        if (!target) continue;
        if (pose.empty() || !SameSlot(pose.back(), target, curve.property))
            pose.push_back(PoseEntry{curve.target, curve.property, 0u, {}});
        pose.back().value[static_cast<std::size_t>(curve.component)] =
            m_clip->curves()[curve.curveIndex].curve.Evaluate(clipTime);
        pose.back().mask |= 1u << curve.component;
    }
    return pose;
}

const BoundClip& ClipBindings::For(const AnimationClip& clip, GameObject& root) {
    auto it = m_bound.find(&clip);
    if (it == m_bound.end()) it = m_bound.emplace(&clip, BoundClip(clip, root)).first;
    return it->second;
}

void BlendPose(AnimationPose& base, const AnimationPose& over, float weight) {
    const std::size_t baseCount = base.size();
    for (const PoseEntry& entry : over) {
        auto match = std::find_if(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(baseCount),
                                  [&](const PoseEntry& e) { return SameSlot(e, entry.target.Get(), entry.property); });
        if (match == base.begin() + static_cast<std::ptrdiff_t>(baseCount)) {
            base.push_back(entry);
            continue;
        }
        for (std::size_t c = 0; c < entry.value.size(); ++c) {
            const unsigned bit = 1u << c;
            if (!(entry.mask & bit)) continue;
            match->value[c] =
                (match->mask & bit) ? Mathf::LerpUnclamped(match->value[c], entry.value[c], weight) : entry.value[c];
            match->mask |= bit;
        }
    }
}

void ApplyPose(const AnimationPose& pose) {
    for (const PoseEntry& entry : pose) {
        GameObject* target = entry.target.Get();
        if (!target) continue;
        std::optional<PropertyValue> value = entry.property->read(*target);
        if (!value) continue;
        for (std::size_t c = 0; c < value->size(); ++c)
            if (entry.mask & (1u << c)) (*value)[c] = entry.value[c];
        entry.property->write(*target, *value);
    }
}

}  // namespace engine
