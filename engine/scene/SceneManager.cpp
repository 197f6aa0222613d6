/*
 * Owns the scenes and queues requests to load or unload them, which the player loop carries out at
 * fixed points: loads at the start of a frame, unloads at its end. Callers follow a request
 * through a shared operation object. One state object holds the scenes, both queues and the active
 * scene, which is never the persistent one.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <deque>

#include "engine/assets/SceneReader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The name is checked against the assets only when the request is processed, so a missing scene is
// reported then and not to the caller who asked.
struct LoadRequest {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
};

struct UnloadRequest {
    Scene* scene;
    std::shared_ptr<AsyncOperation> operation;
};

struct State {
    // Owns the scenes; active and persistent point into this list.
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    std::deque<LoadRequest> loads;
    std::vector<UnloadRequest> unloads;
    std::vector<SceneManager::SceneLoadedListener> loadedListeners;
};

State& S() {
    static State state;
    return state;
}

void DestroySceneObjects(Scene& scene) {
    // Works on a copy, so the loop holds even if the scene's root list changes while roots are
    // destroyed.
    const std::vector<GameObject*> roots = scene.rootObjects();
    for (GameObject* root : roots) World::Get().DestroyImmediate(*root);
}

}  // namespace

// Erasing frees the scene, so the pointer is dead once this returns. Callers pass only ordinary
// scenes, since the persistent pointer is not reset here.
void SceneManager::RemoveScene(Scene* scene) {
    State& s = S();
    scene->m_loaded = false;
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == scene; });
    if (it == s.scenes.end()) return;
    if (s.active == scene) s.active = nullptr;
    s.scenes.erase(it);
    // The first ordinary scene still in the list takes over as active; if there is none, the slot
    // stays empty until a scene is created.
    if (!s.active) {
        for (auto& other : s.scenes) {
            if (!other->isPersistent()) {
                s.active = other.get();
                break;
            }
        }
    }
}

// Queues like the async form: the current scene is still there when this returns.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    S().loads.push_back({name, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (!scene || scene->isPersistent() || scene->m_unloadRequested) {
        Log::Error("Scene to unload is invalid: '" + name + "' is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    S().unloads.push_back({scene, op});
    scene->m_unloadRequested = true;
    return op;
}

Scene* SceneManager::GetActiveScene() { return S().active; }

void SceneManager::SetActiveScene(Scene* scene) {
    // Null and the persistent scene are ignored, leaving the active scene as it was.
    if (scene && !scene->isPersistent()) S().active = scene;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // Scenes not yet marked for unloading come first. With two scenes of the same name, two unload
    // requests therefore reach both, and a third finds only marked ones and is refused.
    for (auto& scene : S().scenes)
        if (scene->name() == name && !scene->m_unloadRequested) return scene.get();
    for (auto& scene : S().scenes)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& scene : S().scenes)
        if (!scene->isPersistent()) out.push_back(scene.get());
    return out;
}

bool SceneManager::SceneExists(const std::string& name) { return SceneReader::SceneFileExists(name); }

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    State& s = S();
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + object.name() + "'");
        return;
    }
    // The persistent scene is made on first use.
    if (!s.persistent) {
        s.scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
        s.persistent = s.scenes.back().get();
    }
    // scene() reads m_scene, so the old scene must be left before m_scene changes. An object still
    // in the old root list would be destroyed along with that scene.
    if (Scene* from = object.scene()) from->RemoveRoot(object);
    object.m_scene = s.persistent;
    s.persistent->AddRoot(object);
}

Scene* SceneManager::CreateScene(const std::string& name) {
    State& s = S();
    s.scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = s.scenes.back().get();
    if (!s.active) s.active = scene;
    return scene;
}

Scene* SceneManager::ActiveSceneForNewObjects() {
    State& s = S();
    // Guarantees a scene for new objects even before anything was loaded.
    if (!s.active) CreateScene("Untitled");
    return s.active;
}

void SceneManager::ProcessPendingLoads() {
    State& s = S();
    // Requests added during a load, for instance by a listener, join the queue and are handled in
    // this same call.
    while (!s.loads.empty()) {
        LoadRequest request = std::move(s.loads.front());
        s.loads.pop_front();
        if (!SceneReader::SceneFileExists(request.name)) {
            Log::Error("Scene '" + request.name + "' couldn't be loaded because it is not in the assets");
            // Marked done despite the failure, so that code waiting on the operation can go on.
            request.operation->m_done = true;
            continue;
        }
        if (request.mode == LoadSceneMode::Single) {
            // loadedScenes() leaves out the persistent scene, which is how its objects survive a
            // Single load.
            std::vector<Scene*> old = loadedScenes();
            for (Scene* scene : old) {
                DestroySceneObjects(*scene);
                RemoveScene(scene);
            }
        }
        Scene* scene = CreateScene(request.name);
        if (request.mode == LoadSceneMode::Single) {
            // CreateScene only fills an empty active slot; a Single load claims it in any case,
            // and before reading, so the scene is already active while its objects are built.
            s.active = scene;
            Time::MarkLevelLoaded();
        }
        try {
            SceneReader::LoadInto(request.name, *scene);
        } catch (...) {
            // The scene is dropped before the exception goes on to the caller; requests behind
            // this one stay queued for the next call.
            RemoveScene(scene);
            throw;
        }
        request.operation->m_done = true;
        // A copy, so a listener may register another one during the loop; the newcomer is first
        // called for the next load.
        const auto listeners = s.loadedListeners;
        for (const auto& listener : listeners) listener(*scene);
    }
}

void SceneManager::AddSceneLoadedListener(SceneLoadedListener listener) {
    S().loadedListeners.push_back(std::move(listener));
}

void SceneManager::ProcessPendingUnloads() {
    State& s = S();
    std::vector<UnloadRequest> unloads;
    // Taking the whole queue first means that unloads requested while these run wait for the next
    // call, unlike loads.
    unloads.swap(s.unloads);
    for (auto& request : unloads) {
        DestroySceneObjects(*request.scene);
        RemoveScene(request.scene);
        request.operation->m_done = true;
    }
}

// Drops queued requests without finishing their operations and does not destroy the scenes'
// objects; ResetEngine clears the world beforehand.
void SceneManager::Clear() {
    State& s = S();
    s.loads.clear();
    s.unloads.clear();
    s.scenes.clear();
    s.loadedListeners.clear();
    s.active = nullptr;
    s.persistent = nullptr;
}

}  // namespace engine
