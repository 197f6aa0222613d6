#pragma once

#include <cstdint>

#include "engine/scene/GameObject.h"

namespace engine {

// GetComponent<T>() for lookups made every frame: the answer for an object is kept until some
// object gains or loses a component or is destroyed. Until then the same object has the same
// components, so the kept pointer is both right and alive.
template <class T>
class CachedComponent {
public:
    T* Get(const GameObject& object) const {
        if (&object != m_object || GameObject::componentChangeCount() != m_checkedAt) {
            m_found = object.GetComponent<T>();
            m_object = &object;
            m_checkedAt = GameObject::componentChangeCount();
        }
        return m_found;
    }

private:
    mutable const GameObject* m_object = nullptr;
    mutable T* m_found = nullptr;
    mutable std::uint64_t m_checkedAt = 0;
};

}  // namespace engine
