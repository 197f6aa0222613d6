#pragma once

#include <string>

#include "engine/scene/GameObject.h"

namespace engine {

// Prefab templates by resource path ("Prefabs/Screens/StartScreen" reads
// `<assets>/Prefabs/Screens/StartScreen.prefab.json`). Templates are shared and never modified;
// Instantiate makes live copies.
class Resources {
public:
    // nullptr (and an error line) when no such prefab exists; a malformed prefab throws AssetError.
    static GameObject* Load(const std::string& path);
    template <class T>
    static T* Load(const std::string& path) {
        GameObject* root = Load(path);
        return root ? root->GetComponent<T>() : nullptr;
    }
    static GameObject& LoadOrThrow(const std::string& path);
    static bool Exists(const std::string& path);
    static void Clear();
};

}  // namespace engine
