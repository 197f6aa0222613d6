/*
 * Keeps a scene's root objects in order, each at most once, as plain pointers that it does not
 * own.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

void Scene::AddRoot(GameObject& object) {
    if (std::find(m_roots.begin(), m_roots.end(), &object) == m_roots.end()) m_roots.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) { std::erase(m_roots, &object); }

// Returns rootCount() when the object is not a root.
std::size_t Scene::RootIndexOf(const GameObject& object) const {
    return static_cast<std::size_t>(std::find(m_roots.begin(), m_roots.end(), &object) - m_roots.begin());
}

// The index applies after removal: moving A to 1 in [A, B, C] gives [B, A, C]. Larger values mean
// the end.
void Scene::MoveRoot(GameObject& object, std::size_t index) {
    RemoveRoot(object);
    index = std::min(index, m_roots.size());
    m_roots.insert(m_roots.begin() + static_cast<std::ptrdiff_t>(index), &object);
}

}  // namespace engine
