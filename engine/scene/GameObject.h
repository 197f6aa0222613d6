/*
 * Holds the state of a scene node and the component lookups built on it. A lookup scans the
 * component list in order and tests by dynamic_cast, so asking for a base type also finds derived
 * ones. Child searches descend the transform tree depth first, and the parent search climbs it.
 * The lookups on Component forward to the object that owns it. Two counters shared by all objects
 * let callers keep lookup or layer results until a counter moves.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Transform;
class Scene;
struct ComponentType;

// A named node of the scene with a transform and an ordered list of components.
// Created through Create() (live, in the active scene) or by the asset reader (templates).
class GameObject : public Object {
public:
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer);
    // Increases whenever any object's layer changes: while it stands still, every layer is what it was.
    static std::uint64_t layerChangeCount() { return s_layerChangeCount; }

    // The object's own switch, as last set by SetActive. The component searches test
    // activeInHierarchy instead, so an object whose own switch is on can still be passed over.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Dereferences m_transform unchecked, so the transform must be in place before the first call;
    // the child and parent searches depend on it too.
    Transform& transform() const { return *m_transform; }
    Scene* scene() const;
    // Templates (loaded prefabs, their parts) never run hooks and belong to no scene.
    bool isTemplate() const { return m_isTemplate; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Adds a component made elsewhere (the asset reader's factories).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Increases whenever any object gains or loses a component, or is destroyed: while it stands
    // still, every component found on an object is still there, and nothing else is.
    static std::uint64_t componentChangeCount() { return s_componentChangeCount; }

private:
    friend class World;
    friend class Transform;
    friend class SceneManager;
    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    static inline std::uint64_t s_layerChangeCount = 0;
    // Raised by AddComponent and by the destructor. A cache stores the value beside its result and
    // searches again once the two differ.
    static inline std::uint64_t s_componentChangeCount = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    // True from construction: while it holds, AddComponent does not tell the world about new
    // components.
    bool m_isTemplate = true;
    Scene* m_scene = nullptr;  // set on roots; children take their root's
    // Not owned through this pointer: the transform is itself an entry in m_components.
    Transform* m_transform = nullptr;
    // Owns the components in the order they were added, which is also the order in which lookups
    // return them.
    std::vector<std::unique_ptr<Component>> m_components;
    std::size_t m_worldIndex = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentRegistry::Remember<T>();
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // The typed pointer is taken before ownership moves into the list. The other overload does the
    // attaching, so components made here and those made by the asset reader follow one path.
    T* raw = component.get();
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    // The first match in list order wins: with two components of type T on the object, the one
    // added earlier is returned each time.
    for (const auto& c : m_components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    return out;
}

// Appends matches in pre-order: this object's components, then each child's whole branch in child
// order. With firstOnly the search ends at the first match, so GetComponentInChildren prefers the
// object itself to its children, and a grandchild under child 0 to child 1.
template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // An inactive object ends the search for its whole branch, not just for itself.
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : m_components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            out.push_back(typed);
            if (firstOnly) return;
        }
    }
    for (std::size_t i = 0; i < m_transform->childCount(); ++i) {
        m_transform->GetChild(i).gameObject().CollectInChildren(out, includeInactive, firstOnly);
        // Relies on out being empty when a firstOnly search starts: an entry already there would
        // end the search after the first child, whether or not it matched.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

// Begins with this object, not its parent, and returns the nearest match on the way up to the
// root.
template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = m_transform; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        // Skips the object but keeps climbing, unlike the child search. For an inactive object
        // under an active parent, its own components are passed over and the parent's are still
        // found.
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (auto* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

// This and the forwarders below are defined here because they need the complete GameObject. They
// dereference m_gameObject, which is null until AddComponent sets it, so a component's constructor
// must not call them.
template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
