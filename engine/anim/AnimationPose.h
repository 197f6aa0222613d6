#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;

// The values a sampled clip gives one property of one object; `mask` says which components.
struct PoseEntry {
    Ref<GameObject> target;
    const AnimatedProperty* property = nullptr;
    unsigned mask = 0;
    PropertyValue value{};
};

using AnimationPose = std::vector<PoseEntry>;

// A clip's curves tied to the objects below one animator, grouped by object and property.
class BoundClip {
public:
    BoundClip(const AnimationClip& clip, GameObject& root);
    // The pose at `time` seconds into the clip (wrapped for looping clips, held at the ends otherwise).
    // The pose is this binding's own and keeps its entries from one sample to the next, so that a
    // sample each frame neither allocates nor copies handles; it stays valid until the next sample.
    // Entries of objects that are gone keep stale values: ApplyPose passes over them.
    const AnimationPose& Sample(float time);

private:
    struct BoundCurve {
        std::size_t entry;  // into m_pose
        int component;
        std::size_t curveIndex;  // into the clip's curves, which may still grow in code-built clips
        std::size_t segment;     // of the curve at the last sample: where the next one looks first
    };
    const AnimationClip* m_clip;
    std::vector<BoundCurve> m_curves;  // the curves of one entry next to each other
    AnimationPose m_pose;              // one entry per property of an object the curves animate
};

// Binds each clip once per animator; clip assets outlive it, as the controller holds them.
class ClipBindings {
public:
    // Shared, so that a pose being applied outlives a Clear() run by a hook its writes trigger.
    std::shared_ptr<BoundClip> For(const AnimationClip& clip, GameObject& root);
    void Clear() { m_bound.clear(); }

private:
    std::unordered_map<const AnimationClip*, std::shared_ptr<BoundClip>> m_bound;
};

// Blends `over` into `base` with weight `weight` (1 = all `over`). Components only one side
// animates keep that side's value.
void BlendPose(AnimationPose& base, const AnimationPose& over, float weight);
// Writes the pose to its objects; components the pose does not animate keep their values.
void ApplyPose(const AnimationPose& pose);

}  // namespace engine
