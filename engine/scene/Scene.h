#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects in order.
class Scene {
public:
    explicit Scene(std::string name, bool persistent = false) : m_name(std::move(name)), m_persistent(persistent) {}

    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    // The scene of objects that survive scene loads.
    bool isPersistent() const { return m_persistent; }
    const std::vector<GameObject*>& rootObjects() const { return m_roots; }
    std::size_t rootCount() const { return m_roots.size(); }

    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    std::size_t RootIndexOf(const GameObject& object) const;
    void MoveRoot(GameObject& object, std::size_t index);

private:
    friend class SceneManager;
    std::string m_name;
    bool m_persistent;
    bool m_loaded = true;
    bool m_unloadRequested = false;
    std::vector<GameObject*> m_roots;
};

}  // namespace engine
