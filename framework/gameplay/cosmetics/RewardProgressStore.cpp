/*
 * Files each item's percentage under one shared key with the item's id as sub-key; values are
 * passed on without a range check.
 */
#include "framework/gameplay/cosmetics/RewardProgressStore.h"

#include "framework/core/services/Pallix.h"

namespace PXGameplay {

float RewardProgressStore::GetProgress(const std::string& clientID) {
    return PXCore::Pallix::GetFloat(PROGRESS_KEY, 0.0f, clientID);
}

void RewardProgressStore::SetProgress(const std::string& clientID, float progress) {
    PXCore::Pallix::SetFloat(PROGRESS_KEY, progress, clientID);
}

}  // namespace PXGameplay
