#pragma once

#include <unordered_map>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Copies a template (a prefab) or a live object with all its components and field values;
// references that point inside the original point inside the copy. The copy is live: its hooks
// run (Awake, OnEnable) before this returns.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <class T>
T* Instantiate(const T& original, Transform* parent = nullptr);

// The copying step alone: builds a template copy of the hierarchy and fills `copies` with every
// original object and component mapped to its copy.
GameObject* CloneAsTemplate(const GameObject& original, std::unordered_map<const Object*, Object*>& copies);

Component* InstantiateComponent(const Component& original, Transform* parent);

template <class T>
T* Instantiate(const T& original, Transform* parent) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return Instantiate(static_cast<const GameObject&>(original), parent);
    } else {
        return dynamic_cast<T*>(InstantiateComponent(original, parent));
    }
}

}  // namespace engine
