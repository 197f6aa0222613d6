#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class Scene;

// Owns every game object (live ones and templates), keeps the behaviours in creation order for the
// frame hooks, and runs activation, destruction and the hooks with their error handling.
class World {
public:
    static World& Get();

    GameObject* CreateTemplate(std::string name);
    GameObject* CreateLive(std::string name, Transform* parent, Scene* scene);
    // Turns a template hierarchy into live objects of `scene`: registers its behaviours and runs
    // Awake and OnEnable for the active ones, parents first.
    void Wake(GameObject& root, Scene* scene);
    void Register(Component& component);
    // A component added to a live object: registered, and woken when the object is active.
    void ComponentAdded(Component& component);

    void Destroy(Object& object);
    void DestroyImmediate(Object& object);
    void EndOfFrame();

    void RunStarts();
    // The frame hooks run in the order the behaviours were registered, skipping those known not to
    // override them.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Hooks run through here so that one broken script does not stop the frame. Tests ask for the
    // exception to be rethrown instead.
    template <class F>
    void RunHook(Behaviour& behaviour, const char* hook, F&& call);
    void SetRethrowExceptions(bool rethrow) { m_rethrow = rethrow; }
    bool rethrowExceptions() const { return m_rethrow; }
    void ReportHookException(const Behaviour& behaviour, const char* hook, std::exception_ptr error);

    // Recomputes activeInHierarchy below `object` and runs OnEnable / OnDisable where it changed.
    void RefreshActivation(GameObject& object);
    void EnableChanged(Behaviour& behaviour);

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    std::size_t liveObjectCount() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }

    // Destroys everything, templates included (a fresh engine for each test, and at exit).
    void Clear();

private:
    // The components of live objects that are a T, in object and component order, whatever their
    // activity. Kept per type asked for and rebuilt only after a T came or went, so that lookups
    // made every frame neither scan the whole world nor rebuild when unrelated objects come and go.
    struct TypeIndexBase {
        virtual ~TypeIndexBase() = default;
        virtual void Changed(const Component& component) = 0;
        bool stale = true;
    };
    template <class T>
    struct TypeIndex : TypeIndexBase {
        std::vector<std::pair<const GameObject*, T*>> found;
        // Whether a component of a given most-derived type is a T: the runtime is asked once per
        // kind of component rather than once per component.
        std::unordered_map<const std::type_info*, bool> isT;
        bool Is(const Component& component) {
            const auto [known, fresh] = isT.try_emplace(&typeid(component), false);
            if (fresh) known->second = dynamic_cast<const T*>(&component) != nullptr;
            return known->second;
        }
        void Changed(const Component& component) override {
            if (!stale && Is(component)) stale = true;
        }
    };
    template <class T>
    const TypeIndex<T>& IndexOf() const;
    // Tells the indexes that a live component, or every component of a live object, is about to
    // join or leave the world.
    void MembershipChanged(const Component& component);
    void MembershipChanged(const GameObject& object);

    template <class T, class F>
    void ForEachLive(bool includeInactive, F&& visit) const;
    void Activate(Behaviour& b);
    void Deactivate(Behaviour& b);
    void RefreshActivation(GameObject& object, bool parentActive);
    void Unregister(Behaviour& b);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Free(GameObject& object);
    template <class F>
    void ForEachRunnable(std::uint8_t hook, F&& f);

    // Frame hooks, as bits of the behaviours' idle hooks.
    static constexpr std::uint8_t kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4;
    friend class Behaviour;
    // A behaviour's own body of `hook` ran: it does not override it, and need not be called again.
    void HookIsIdle(const Behaviour& behaviour, std::uint8_t hook);

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Behaviour*> m_behaviours;
    std::vector<std::uint8_t> m_idleHooks;  // per entry of m_behaviours, the hooks it does not override
    std::vector<Ref<Behaviour>> m_pendingStarts;
    std::vector<Ref<Object>> m_destroyQueue;
    bool m_rethrow = false;
    bool m_needsCompaction = false;
    // By the address of the type's description: found without hashing or comparing type names.
    mutable std::unordered_map<const std::type_info*, std::unique_ptr<TypeIndexBase>> m_typeIndexes;
};

template <class F>
void World::RunHook(Behaviour& behaviour, const char* hook, F&& call) {
    try {
        call();
    } catch (...) {
        ReportHookException(behaviour, hook, std::current_exception());
    }
}

template <class T>
const World::TypeIndex<T>& World::IndexOf() const {
    std::unique_ptr<TypeIndexBase>& slot = m_typeIndexes[&typeid(T)];
    if (!slot) slot = std::make_unique<TypeIndex<T>>();
    auto& index = static_cast<TypeIndex<T>&>(*slot);
    if (!index.stale) return index;
    index.found.clear();
    for (const auto& go : m_objects) {
        if (!go || go->isTemplate()) continue;
        for (const auto& c : go->components())
            if (index.Is(*c)) index.found.emplace_back(go.get(), dynamic_cast<T*>(c.get()));
    }
    index.stale = false;
    return index;
}

template <class T, class F>
void World::ForEachLive(bool includeInactive, F&& visit) const {
    for (const auto& [owner, typed] : IndexOf<T>().found) {
        if (!includeInactive && !owner->activeInHierarchy()) continue;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            if (!includeInactive && !typed->enabled()) continue;
        }
        if (!visit(typed)) return;
    }
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachLive<T>(includeInactive, [&](T* found) {
        out.push_back(found);
        return true;
    });
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* first = nullptr;
    ForEachLive<T>(includeInactive, [&](T* found) {
        first = found;
        return false;
    });
    return first;
}

// Script-facing shorthands.
inline void Destroy(Object* object) {
    if (object) World::Get().Destroy(*object);
}
inline void DestroyImmediate(Object* object) {
    if (object) World::Get().DestroyImmediate(*object);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
