/*
 * Reads each prefab file on first request and hands the same template to later callers, keyed by
 * resource path.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <map>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::map<std::string, Ref<GameObject>>& Cache() {
    static std::map<std::string, Ref<GameObject>> cache;
    return cache;
}

std::filesystem::path PrefabFile(const std::string& path) { return Assets::Root() / (path + ".prefab.json"); }

}  // namespace

bool Resources::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(PrefabFile(path), ec);
}

GameObject* Resources::Load(const std::string& path) {
    auto& cache = Cache();
    // An entry whose object has since been destroyed tests false, and the prefab is read again.
    if (auto it = cache.find(path); it != cache.end() && it->second) return it->second.Get();
    if (!Exists(path)) {
        Log::Error("Resource not found: \"" + path + "\"");
        return nullptr;
    }
    GameObject* root = SceneReader::ReadPrefab(path);
    // Stored only after the read succeeds, so a malformed file that throws leaves no entry behind.
    cache[path] = Ref<GameObject>(root);
    return root;
}

GameObject& Resources::LoadOrThrow(const std::string& path) {
    // Load answers a missing file with nullptr, so this check must come before the dereference
    // below.
    if (!Exists(path))
        throw AssetError(PrefabFile(path).string() + ": no such prefab (referenced as \"" + path + "\")");
    return *Load(path);
}

void Resources::Clear() { Cache().clear(); }

}  // namespace engine
