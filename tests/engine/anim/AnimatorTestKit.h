/*
 * Supplies short helpers that nest into a controller: clips go into states, states and their
 * transitions into layers, and layers into Controller(). The fixture then puts the result on an
 * object whose child the clips move, so a test can read the pose back as one height.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "support/HeadlessFixture.h"

// Builds clips and controllers in code, and an animated object with an "Arm" child.
namespace anim_test {

using ClipPtr = std::shared_ptr<engine::AnimationClip>;

inline ClipPtr Clip(float length, bool loop) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetLength(length);
    clip->SetLooping(loop);
    return clip;
}

// The "Arm" child rises from `from` to `to` over the clip's length.
inline ClipPtr RaiseArm(float length, bool loop, float from = 0.0f, float to = 2.0f) {
    ClipPtr clip = Clip(length, loop);
    clip->AddCurve("Arm", "localPosition.y", engine::AnimationCurve::Linear(0.0f, from, length, to));
    return clip;
}

// Members are in the order in which tests write them in braces, so reordering them breaks those
// lists. A null clip is allowed.
struct StateDef {
    std::string name;
    ClipPtr clip;
    std::vector<engine::AnimatorTransition> transitions = {};
    float speed = 1.0f;
};

// The defaults leave at the end of the first pass and switch without a fade. The exit time is
// normalized: 2.0f means after two passes.
inline engine::AnimatorTransition To(std::string destination, float exitTime = 1.0f, float duration = 0.0f) {
    engine::AnimatorTransition transition;
    transition.m_destination = std::move(destination);
    transition.m_exitTime = exitTime;
    transition.m_duration = duration;
    return transition;
}

inline engine::AnimatorLayer Layer(std::string name, std::vector<StateDef> states) {
    engine::AnimatorLayer layer;
    layer.m_name = std::move(name);
    for (auto& def : states) {
        engine::AnimatorState state;
        state.m_name = def.name;
        state.m_clip = def.clip;
        state.m_transitions = def.transitions;
        state.m_speed = def.speed;
        layer.m_states.push_back(std::move(state));
    }
    return layer;
}

// Prepare() has to come after the layers are in place, and SetController throws std::logic_error
// for a controller that has not been through it.
inline std::shared_ptr<const engine::AnimatorController> Controller(std::vector<engine::AnimatorLayer> layers) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers() = std::move(layers);
    controller->Prepare();
    return controller;
}

class AnimatorTest : public testing_support::HeadlessTest {
protected:
    // Has to run before ArmY(), as it creates the arm. The child's name must match the path used
    // in RaiseArm.
    engine::Animator* Animated(std::shared_ptr<const engine::AnimatorController> controller) {
        root = Create("Puppet");
        arm = Create("Arm", root);
        auto* animator = root->AddComponent<engine::Animator>();
        animator->SetController(std::move(controller));
        return animator;
    }
    float ArmY() const { return arm->transform().localPosition().y; }

    // Both stay null until Animated() has run.
    engine::GameObject* root = nullptr;
    engine::GameObject* arm = nullptr;
};

}  // namespace anim_test
