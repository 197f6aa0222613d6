#pragma once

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
    AnimationPose Sample(float time) const;

private:
    struct BoundCurve {
        Ref<GameObject> target;
        const AnimatedProperty* property;
        int component;
        std::size_t curveIndex;  // into the clip's curves, which may still grow in code-built clips
    };
    const AnimationClip* m_clip;
    std::vector<BoundCurve> m_curves;
    std::size_t m_slots = 0;  // properties of objects the curves animate: the entries of a full pose
};

// Binds each clip once per animator; clip assets outlive it, as the controller holds them.
class ClipBindings {
public:
    const BoundClip& For(const AnimationClip& clip, GameObject& root);
    void Clear() { m_bound.clear(); }

private:
    std::unordered_map<const AnimationClip*, BoundClip> m_bound;
};

// Blends `over` into `base` with weight `weight` (1 = all `over`). Components only one side
// animates keep that side's value.
void BlendPose(AnimationPose& base, const AnimationPose& over, float weight);
// Writes the pose to its objects; components the pose does not animate keep their values.
void ApplyPose(const AnimationPose& pose);

}  // namespace engine
