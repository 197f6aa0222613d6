/*
 * Covers the parts of a game object that touch shared state: the change counters, the world and
 * the scene at the top of its parent chain. A component added to a live object is reported to the
 * world; one added to a template is only stored.
 */
#include "engine/scene/GameObject.h"

#include <stdexcept>

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
    ++s_componentChangeCount;
    // Components go in reverse order so that the transform, first in the list, goes last.
    while (!m_components.empty()) m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateLive(std::move(name), parent, nullptr);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    // Setting the same layer again leaves the counter still, so results cached against it stay
    // valid.
    if (layer == m_layer) return;
    m_layer = layer;
    ++s_layerChangeCount;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    World::Get().RefreshActivation(*this);
}

Scene* GameObject::scene() const {
    const Transform* t = m_transform;
    while (t->parent()) t = t->parent();
    return t->gameObject().m_scene;
}

// Owner and list entry are set before the world hears of the component, so by then it already
// answers gameObject() and can be found by GetComponent.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    ++s_componentChangeCount;
    if (!m_isTemplate) World::Get().ComponentAdded(*raw);
    return raw;
}

}  // namespace engine
