#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Fields.h"
#include "framework/gameplay/stages/SceneReference.h"
#include "framework/gameplay/stages/StageDifficultyData.h"

namespace PXGameplay {

// Config asset: as a level list, entry n holds the part scenes of level n; as difficulty tiers,
// entry t holds the interchangeable scenes of tier t.
class MultiSceneListData {
public:
    struct SceneData {
        std::vector<SceneReference> scenes;

        void Reflect(engine::Fields& f) { f("scenes", scenes); }
    };

    // Kept for the people editing the lists; the running game reads neither.
    bool isDifficultyScaleData = false;
    std::shared_ptr<const StageDifficultyData> stageDifficultyData;

    std::vector<SceneData> levels;

    void Reflect(engine::Fields& f) {
        f("isDifficultyScaleData", isDifficultyScaleData);
        f("stageDifficultyData", stageDifficultyData);
        f("levels", levels);
    }
};

using SceneData = MultiSceneListData::SceneData;

}  // namespace PXGameplay
