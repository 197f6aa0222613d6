#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The stage loader chains the scenes its lists and its own fields name, and later unloads a stage
// by the roots those scenes registered. A name the engine does not know, or a scene without a
// SceneRoot on a root object, would only surface mid-play (or leave a stage behind for good), so the
// start-up check refuses them. Both throw engine::AssetError naming the file, object and field.

// Every scene named by a stage list config asset (<path>.asset.json); other assets pass.
void CheckStageListScenes(const std::string& assetPath);
// Every scene named by a field of a component on these objects read from file (the stage loader's
// start, in-between and final scenes).
void CheckStageLoaderScenes(const std::vector<engine::GameObject*>& roots, const std::string& file);
