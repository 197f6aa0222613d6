/*
 * Finds a stage's scene by having LoopedLevelIndex turn the stage number into a position in the
 * configured list.
 */
#include "framework/gameplay/stages/SimpleSceneListData.h"

#include "engine/assets/Assets.h"
#include "framework/gameplay/stages/LoopedLevelIndex.h"

namespace PXGameplay {

// The result refers to an element of levels, so it must not be kept across changes to that list.
// The subscript does no range check of its own and relies on LoopedLevelIndex for a valid index.
const SceneReference& SimpleSceneListData::GetScene(int stageIndex, int loopedLevelbuffer) const {
    return levels[static_cast<std::size_t>(
        LoopedLevelIndex(stageIndex, static_cast<int>(levels.size()), loopedLevelbuffer))];
}

}  // namespace PXGameplay

ENGINE_REGISTER_ASSET(PXGameplay::SimpleSceneListData, "SimpleSceneListData");
