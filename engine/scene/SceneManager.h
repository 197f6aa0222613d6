#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// Progress of a scene load or unload; routines wait on isDone().
class AsyncOperation {
public:
    bool isDone() const { return m_done; }

private:
    friend class SceneManager;
    bool m_done = false;
};

// Scenes by name from `<assets>/Scenes/<Name>.scene.json`. Loads take effect at the start of the
// next frame, in request order; unloads at the end of the frame in which they were asked for.
class SceneManager {
public:
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Returns nullptr (and logs) when no loaded scene has that name.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static std::vector<Scene*> loadedScenes();
    static std::size_t sceneCount() { return loadedScenes().size(); }
    static bool SceneExists(const std::string& name);

    // Called after a loaded scene's objects have woken (Awake, OnEnable) and before their Start.
    using SceneLoadedListener = std::function<void(Scene&)>;
    static void AddSceneLoadedListener(SceneLoadedListener listener);

    // Moves a root object (with its children) to the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    // An empty scene made in code (tests, tools); becomes active when none is.
    static Scene* CreateScene(const std::string& name);

    // Frame loop entry points.
    static void ProcessPendingLoads();
    static void ProcessPendingUnloads();

    // Where new objects go: the active scene, made on demand.
    static Scene* ActiveSceneForNewObjects();
    static void Clear();

private:
    static void RemoveScene(Scene* scene);
};

}  // namespace engine
