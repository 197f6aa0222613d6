#include "engine/anim/AnimatorSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

std::vector<Ref<Animator>>& Listed() {
    static std::vector<Ref<Animator>> animators;
    return animators;
}

const bool s_installed = [] {
    PlayerLoop::SetSystem(FrameStage::Animation, &AnimatorSystem::AdvanceAll);
    return true;
}();

}  // namespace

void AnimatorSystem::Add(Animator& animator) {
    auto& listed = Listed();
    if (std::find(listed.begin(), listed.end(), &animator) == listed.end()) listed.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    auto& listed = Listed();
    listed.erase(std::remove(listed.begin(), listed.end(), &animator), listed.end());
}

void AnimatorSystem::AdvanceAll() {
    auto& listed = Listed();
    std::erase_if(listed, [](const Ref<Animator>& animator) { return !animator; });
    // Events may enable, disable or destroy animators: walk a copy and re-check each one.
    const std::vector<Ref<Animator>> snapshot = listed;
    const float deltaTime = Time::deltaTime();
    World& world = World::Get();
    for (const Ref<Animator>& listedAnimator : snapshot) {
        Animator* animator = listedAnimator.Get();
        // An event handler that throws is reported like any failing hook; the others still run.
        if (animator && animator->isActiveAndEnabled())
            world.RunHook(*animator, "animation update", [&] { animator->Advance(deltaTime); });
    }
}

}  // namespace engine
