#pragma once

#include <string>

#include "engine/scene/SceneManager.h"

namespace PXGameplay {

// Small scene utilities. Names the engine cannot find are reported by returning false.
class SceneHelper {
public:
    // Loads the active scene again, replacing every open scene.
    static void ReloadScene();
    static bool LoadSceneByName(const std::string& m_name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    static bool IsSceneValid(const std::string& m_name);
    // Starts the asynchronous unload of an open scene of that name.
    static bool UnloadScene(const std::string& m_name);
};

}  // namespace PXGameplay
