#pragma once

#include <vector>

#include "engine/assets/Fields.h"
#include "framework/gameplay/stages/SceneReference.h"

namespace PXGameplay {

// Config asset: one scene per level, in play order.
class SimpleSceneListData {
public:
    std::vector<SceneReference> levels;

    // The scene of a stage; past the list the last `loopedLevelbuffer` levels repeat. Throws
    // std::out_of_range naming the stage index when there is no such entry.
    const SceneReference& GetScene(int stageIndex, int loopedLevelbuffer) const;

    void Reflect(engine::Fields& f) { f("levels", levels); }
};

}  // namespace PXGameplay
