#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Scene;

// Reads scene and prefab files: a list of objects with transforms, components and references.
//
//   {"objects": [
//     {"id": 1, "name": "Door", "tag": "Door", "layer": 0, "active": true, "parent": null,
//      "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Door", "m_initialState": "LOCKED", "m_key": {"object": 2}}]},
//     {"id": 3, "prefab": "Prefabs/Guard", "parent": 1, "position": [2, 0, 0],
//      "components": [{"type": "Guard", "m_speed": 3}],            // overrides on the instance root
//      "overrides": [{"path": "Cone", "active": false, "components": [...]}]}]}
//
// References: {"object": id}, {"object": id, "path": "Child/Part"}, {"component": id, "type": "Guard"},
// or an asset path string. Any mistake throws an AssetError naming the file, object and field.
class SceneReader {
public:
    static bool SceneFileExists(const std::string& sceneName);
    // Builds the scene's objects and wakes them into `scene`.
    static void LoadInto(const std::string& sceneName, Scene& scene);
    // Builds a prefab file into a template hierarchy; returns its single root.
    static GameObject* ReadPrefab(const std::string& path);
    // Builds the objects of a parsed file as templates; returns the roots in file order.
    static std::vector<GameObject*> ReadObjects(const nlohmann::json& document, const std::string& fileLabel);
    // Parses a JSON file or throws an AssetError naming it.
    static nlohmann::json ParseFile(const std::string& fileLabel);
};

}  // namespace engine
