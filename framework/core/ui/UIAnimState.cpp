/*
 * Caches the hash of a state's name, with HASH_UNKNOWN marking it as not yet computed.
 */
#include "framework/core/ui/UIAnimState.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Fields.h"

namespace PXCore::UI {

std::int32_t UIAnimState::GetAnimNameHash() {
    if (animationNameHash == HASH_UNKNOWN) animationNameHash = engine::Animator::StringToHash(animationName);
    return animationNameHash;
}

void UIAnimState::Rename(std::string name) {
    animationName = std::move(name);
    animationNameHash = HASH_UNKNOWN;
}

// The hash is left out because it can be worked out again from the name.
void UIAnimState::Reflect(engine::Fields& f) {
    f("animationName", animationName);
    f("isPositionRelative", isPositionRelative);
    f("overrideFirstPosition", overrideFirstPosition);
}

}  // namespace PXCore::UI
