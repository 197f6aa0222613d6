/*
 * Turns a clip and a time into property values on scene objects. A BoundClip resolves the clip's
 * curve paths once into pose entries, and Sample then only evaluates the curves into them.
 * BlendPose mixes one pose into another, and ApplyPose reads, patches and writes each property.
 * Entries are matched by object and property, and a bit mask tells which components hold a value.
 */
#include "engine/anim/AnimationPose.h"

#include <algorithm>
#include <bit>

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
    // Wrapping needs a positive length, so this test comes first. With a length of 2, time 5
    // becomes 1 in a looping clip and 2 in any other.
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
            // Only this curve is dropped; the rest of the clip still binds.
            continue;
        }
        GameObject* target = &found->gameObject();
        const AnimatedProperty* property = binding.address.property;
        // One entry per property of one object, in order of first appearance, so that a sample
        // writes each property once and runs are the same every time.
        auto entry = std::find_if(m_pose.begin(), m_pose.end(),
                                  [&](const PoseEntry& e) { return SameSlot(e, target, property); });
        if (entry == m_pose.end()) entry = m_pose.insert(m_pose.end(), PoseEntry{Ref<GameObject>(target), property});
        entry->mask |= 1u << binding.address.component;
        // The entry is kept as an index because m_pose may reallocate when later curves add to it.
        m_curves.push_back({static_cast<std::size_t>(entry - m_pose.begin()), binding.address.component, index, 0});
    }
    std::stable_sort(m_curves.begin(), m_curves.end(),
                     [](const BoundCurve& a, const BoundCurve& b) { return a.entry < b.entry; });
}

const AnimationPose& BoundClip::Sample(float time) {
    const float clipTime = ClipTime(*m_clip, time);
    const std::vector<CurveBinding>& bindings = m_clip->curves();
    for (BoundCurve& curve : m_curves) {
        PoseEntry& entry = m_pose[curve.entry];
        if (!entry.target) continue;
        entry.value[static_cast<std::size_t>(curve.component)] =
            bindings[curve.curveIndex].curve.Evaluate(clipTime, curve.segment);
    }
    return m_pose;
}

std::shared_ptr<BoundClip> ClipBindings::For(const AnimationClip& clip, GameObject& root) {
    // The clip's address is the whole key, so root matters only on the call that creates the
    // binding; later calls return that one until Clear().
    std::shared_ptr<BoundClip>& bound = m_bound[&clip];
    if (!bound) bound = std::make_shared<BoundClip>(clip, root);
    return bound;
}

void BlendPose(AnimationPose& base, const AnimationPose& over, float weight) {
    // Entries appended below lie past this count and are not searched, as a bound clip's pose
    // holds each object and property once.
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
            // At weight 0.25, values 2 and 6 give 3. A component that base lacks takes the new
            // value whole, since there is nothing to mix it with.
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
        // The property is written as a whole, so its present value is read first to carry over the
        // components outside the mask.
        std::optional<PropertyValue> value = entry.property->read(*target);
        if (!value) continue;
        // Each round clears the lowest set bit: mask 5 (binary 101) visits components 0 and 2.
        for (unsigned components = entry.mask; components != 0; components &= components - 1) {
            const auto c = static_cast<std::size_t>(std::countr_zero(components));
            (*value)[c] = entry.value[c];
        }
        entry.property->write(*target, *value);
    }
}

}  // namespace engine
