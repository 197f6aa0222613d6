/*
 * Passes load and unload requests to engine::SceneManager. Loading by name first checks that the
 * scene exists, and unloading first looks the name up among the manager's scenes; a name that
 * fails gives false and no request is made.
 */
#include "framework/gameplay/stages/SceneHelper.h"

#include "engine/scene/Scene.h"

namespace PXGameplay {

void SceneHelper::ReloadScene() {
    // Without an active scene there is no name to load again, so the call does nothing.
    if (engine::Scene* active = engine::SceneManager::GetActiveScene()) {
        engine::SceneManager::LoadScene(active->name(), engine::LoadSceneMode::Single);
    }
}

bool SceneHelper::LoadSceneByName(const std::string& m_name, engine::LoadSceneMode mode) {
    if (!IsSceneValid(m_name)) return false;
    engine::SceneManager::LoadScene(m_name, mode);
    return true;
}

bool SceneHelper::IsSceneValid(const std::string& m_name) {
    return !m_name.empty() && engine::SceneManager::SceneExists(m_name);
}

bool SceneHelper::UnloadScene(const std::string& m_name) {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(m_name);
    // A persistent scene is refused in the same way as a name that is not found.
    if (!scene || scene->isPersistent()) return false;
    // True means that the unload has started, not that the scene is already gone.
    return engine::SceneManager::UnloadSceneAsync(m_name) != nullptr;
}

}  // namespace PXGameplay
