/*
 * Creates, activates, updates and destroys game objects, with flags on the behaviours guarding
 * their hooks. An object starts as a template; Wake makes it live, registers its behaviours and
 * calls Activate, which runs Awake and OnEnable and queues Start for RunStarts. The frame passes
 * then walk m_behaviours, whose entries match m_idleHooks by position. Destroy just queues;
 * EndOfFrame does the destroying and then closes the gaps. Hooks may create or destroy objects, so
 * activation and destruction gather Refs before calling them, and emptied slots stay null until
 * the frame ends.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GuardedCall.h"
#include "engine/scene/SceneManager.h"

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

// The object joins no scene and no type index here; it stays a template until Wake clears
// m_isTemplate. m_worldIndex is its slot in m_objects, which Free uses to release it.
GameObject* World::CreateTemplate(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->m_worldIndex = m_objects.size();
    m_objects.push_back(std::move(object));
    raw->m_transform = raw->AddComponent<Transform>();
    return raw;
}

GameObject* World::CreateLive(std::string name, Transform* parent, Scene* scene) {
    GameObject* object = CreateTemplate(std::move(name));
    // Parented while still a template, so the RefreshActivation inside SetParent runs no hooks;
    // Wake does that afterwards. With a parent given, `scene` is not used.
    if (parent) object->transform().SetParent(parent, false);
    Wake(*object, scene);
    return object;
}

void World::MembershipChanged(const Component& component) {
    if (component.gameObject().isTemplate()) return;  // templates are never indexed
    for (auto& [type, index] : m_typeIndexes) index->Changed(component);
}

void World::MembershipChanged(const GameObject& object) {
    for (const auto& c : object.components()) MembershipChanged(*c);
}

void World::Register(Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) return;
    behaviour->m_worldIndex = m_behaviours.size();
    m_behaviours.push_back(behaviour);
    m_idleHooks.push_back(0);
}

void World::HookIsIdle(const Behaviour& behaviour, std::uint8_t hook) {
    const std::size_t index = behaviour.m_worldIndex;
    // The slot must hold this very behaviour, or the bit of an unregistered one could land on
    // another entry.
    if (index < m_behaviours.size() && m_behaviours[index] == &behaviour) m_idleHooks[index] |= hook;
}

void World::ComponentAdded(Component& component) {
    MembershipChanged(component);
    Register(component);
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b && component.gameObject().activeInHierarchy()) Activate(*b);
}

void World::Wake(GameObject& root, Scene* scene) {
    // Flatten first: hooks may reshape the hierarchy while we go.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        order.push_back(go);
        const auto& children = go->transform().children();
        // Pushed in reverse so that the stack gives siblings in order: a root with children A
        // (holding A1) and B yields root, A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    if (!root.transform().parent()) {
        root.m_scene = scene ? scene : SceneManager::ActiveSceneForNewObjects();
        if (root.m_scene) root.m_scene->AddRoot(root);
    }
    // The whole hierarchy is live and registered before its first hook runs, so an Awake can look
    // up the others. The flag is cleared first because MembershipChanged ignores templates.
    for (GameObject* go : order) {
        go->m_isTemplate = false;
        MembershipChanged(*go);
        for (const auto& c : go->components()) Register(*c);
    }
    const bool parentActive = !root.transform().parent() || root.transform().parent()->gameObject().activeInHierarchy();
    for (GameObject* go : order) {
        const Transform* p = go->transform().parent();
        go->m_activeInHierarchy =
            go->m_activeSelf && (go == &root ? parentActive : p->gameObject().m_activeInHierarchy);
    }
    std::vector<Ref<Behaviour>> toActivate;
    for (GameObject* go : order) {
        if (!go->m_activeInHierarchy) continue;
        for (const auto& c : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) toActivate.emplace_back(b);
    }
    for (auto& ref : toActivate) {
        // An earlier hook may have destroyed this behaviour or switched its object off, hence the
        // second look.
        if (Behaviour* b = ref.Get(); b && b->gameObject().activeInHierarchy()) Activate(*b);
    }
}

// Awake runs once, even for a disabled behaviour, while OnEnable needs it enabled. Both flags are
// set before their hook, so a hook that toggles the object and comes back here does not run twice.
// The enable conditions are read after Awake, which may have changed them.
void World::Activate(Behaviour& b) {
    if (!b.m_awoken) {
        b.m_awoken = true;
        Ref<Behaviour> alive(&b);
        RunHook(b, "Awake", [&] { b.Awake(); });
        if (!alive) return;  // Awake destroyed it (a duplicate singleton, say)
    }
    if (b.m_enabled && !b.m_enableHooksRan && b.m_gameObject->activeInHierarchy()) {
        b.m_enableHooksRan = true;
        // Disabling and enabling again before Start leaves two entries; RunStarts drops the second
        // by m_started.
        if (!b.m_started) m_pendingStarts.emplace_back(&b);
        RunHook(b, "OnEnable", [&] { b.OnEnable(); });
    }
}

void World::Deactivate(Behaviour& b) {
    // A behaviour whose OnEnable has not run gets no OnDisable. Routines are not ended here;
    // callers that want that call StopAll.
    if (b.m_enableHooksRan) {
        b.m_enableHooksRan = false;
        RunHook(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void World::EnableChanged(Behaviour& b) {
    // On an inactive object there is nothing to run yet: a later activation reads m_enabled
    // itself.
    if (b.m_gameObject->isTemplate() || !b.m_gameObject->activeInHierarchy()) return;
    if (b.m_enabled) {
        Activate(b);
    } else {
        Deactivate(b);
    }
}

void World::RefreshActivation(GameObject& object) {
    const Transform* parent = object.transform().parent();
    RefreshActivation(object, !parent || parent->gameObject().activeInHierarchy());
}

void World::RefreshActivation(GameObject& object, bool parentActive) {
    const bool now = parentActive && object.m_activeSelf;
    const bool was = object.m_activeInHierarchy;
    object.m_activeInHierarchy = now;
    if (!object.m_isTemplate && was != now) {
        std::vector<Ref<Behaviour>> behaviours;
        for (const auto& c : object.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
        for (auto& ref : behaviours) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            if (now) {
                // A hook of an earlier behaviour may have switched the object off again; the rest
                // then stay asleep.
                if (object.m_activeInHierarchy) Activate(*b);
            } else {
                Deactivate(*b);
                RoutineScheduler::Get().StopAll(b);
            }
        }
    }
    const std::vector<Transform*> children = object.transform().children();
    // Passes the current flag rather than `now`, since a hook above may have changed it.
    for (Transform* child : children) RefreshActivation(child->gameObject(), object.m_activeInHierarchy);
}

void World::Destroy(Object& object) {
    if (object.m_destroyRequested) return;
    object.m_destroyRequested = true;
    m_destroyQueue.emplace_back(&object);
}

void World::DestroyImmediate(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObjectNow(*go);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*component);
    }
}

void World::Unregister(Behaviour& b) {
    if (b.m_worldIndex < m_behaviours.size() && m_behaviours[b.m_worldIndex] == &b) {
        // Erasing would shift entries under a running ForEachRunnable pass and spoil the other
        // behaviours' indexes, so the slot is just emptied.
        m_behaviours[b.m_worldIndex] = nullptr;
        m_needsCompaction = true;
    }
}

void World::DestroyComponentNow(Component& component) {
    GameObject& go = component.gameObject();
    if (&component == &go.transform()) {
        Log::Error("Destroying the transform of '" + go.name() + "' is not allowed; destroy the game object");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&component); b && !go.isTemplate()) {
        Ref<Behaviour> alive(b);
        Deactivate(*b);
        if (alive && b->m_awoken) RunHook(*b, "OnDestroy", [&] { b->OnDestroy(); });
        if (!alive) return;
        RoutineScheduler::Get().StopAll(b);
        Unregister(*b);
    }
    auto& list = go.m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        MembershipChanged(component);
        list.erase(it);
        ++GameObject::s_componentChangeCount;
    }
}

// Works in passes over the subtree: OnDisable, then OnDestroy, then routines and registration, and
// last the objects themselves. Templates skip straight to the last step.
void World::DestroyGameObjectNow(GameObject& root) {
    Ref<GameObject> alive(&root);
    if (!root.isTemplate()) {
        // Hooks first, for the whole subtree, while every object still exists.
        std::vector<Ref<Behaviour>> behaviours;
        std::vector<GameObject*> stack{&root};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            for (const auto& c : go->components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
            for (Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
        }
        for (auto& ref : behaviours)
            if (Behaviour* b = ref.Get()) Deactivate(*b);
        for (auto& ref : behaviours) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            if (b->m_awoken) {
                // Cleared first, so a nested destroy from inside the hook does not run OnDestroy
                // again.
                b->m_awoken = false;
                RunHook(*b, "OnDestroy", [&] { b->OnDestroy(); });
            }
        }
        for (auto& ref : behaviours) {
            if (Behaviour* b = ref.Get()) {
                RoutineScheduler::Get().StopAll(b);
                Unregister(*b);
            }
        }
    }
    if (!alive) return;  // a hook destroyed it already
    // Unlinking from the parent or the scene's roots comes before Free, so neither keeps a pointer
    // to freed memory.
    root.transform().DetachFromParent();
    if (root.m_scene) root.m_scene->RemoveRoot(root);
    Free(root);
}

void World::Free(GameObject& object) {
    // Children first; each is owned by the world's list.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) Free(child->gameObject());
    object.transform().m_children.clear();
    const std::size_t index = object.m_worldIndex;
    // Must precede the reset, since the indexes inspect the components. The slot stays as null, so
    // other objects' m_worldIndex holds until EndOfFrame.
    MembershipChanged(object);
    m_objects[index].reset();
    m_needsCompaction = true;
}

void World::EndOfFrame() {
    // Hooks may queue more objects, which go in another round of the same call. If a parent and
    // its child are both queued, parent first, the child dies with it and its Ref gives null.
    while (!m_destroyQueue.empty()) {
        std::vector<Ref<Object>> queue;
        queue.swap(m_destroyQueue);
        for (auto& ref : queue)
            if (Object* o = ref.Get()) DestroyImmediate(*o);
    }
    if (!m_needsCompaction) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        if (!m_behaviours[i]) continue;
        // Survivors move down in order, with the idle mask kept beside its behaviour: A, null, C
        // becomes A, C, and C's index goes from 2 to 1.
        m_behaviours[kept] = m_behaviours[i];
        m_idleHooks[kept] = m_idleHooks[i];
        m_behaviours[kept]->m_worldIndex = kept;
        ++kept;
    }
    m_behaviours.resize(kept);
    m_idleHooks.resize(kept);
    std::erase_if(m_objects, [](const auto& o) { return !o; });
    for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_worldIndex = i;
    m_needsCompaction = false;
}

void World::RunStarts() {
    // A Start that creates behaviours fills m_pendingStarts again, and their Start runs in this
    // same call.
    while (!m_pendingStarts.empty()) {
        std::vector<Ref<Behaviour>> pending;
        pending.swap(m_pendingStarts);
        for (auto& ref : pending) {
            Behaviour* b = ref.Get();
            if (!b || b->m_started || !b->isActiveAndEnabled()) {
                // Enabled again later: OnEnable queues it anew.
                continue;
            }
            b->m_started = true;
            RunHook(*b, "Start", [&] { b->Start(); });
        }
    }
}

template <class F>
void World::ForEachRunnable(std::uint8_t hook, F&& f) {
    // Behaviours created during the pass wait for the next frame.
    const std::size_t count = m_behaviours.size();
    // Goes by index because a hook that creates behaviours may reallocate the vector.
    for (std::size_t i = 0; i < count; ++i) {
        // A `hook` of 0 matches no bit, so the application messages are not held back by idle
        // masks.
        if (m_idleHooks[i] & hook) continue;
        Behaviour* b = m_behaviours[i];
        if (!b || !b->m_started || !b->m_enableHooksRan || !b->m_gameObject->activeInHierarchy()) continue;
        f(*b);
    }
}

void World::RunFixedUpdate() {
    ForEachRunnable(kFixedUpdate, [this](Behaviour& b) { RunHook(b, "FixedUpdate", [&] { b.FixedUpdate(); }); });
}

void World::RunUpdate() {
    ForEachRunnable(kUpdate, [this](Behaviour& b) { RunHook(b, "Update", [&] { b.Update(); }); });
}

void World::RunLateUpdate() {
    ForEachRunnable(kLateUpdate, [this](Behaviour& b) { RunHook(b, "LateUpdate", [&] { b.LateUpdate(); }); });
}

void World::SendApplicationPause(bool paused) {
    ForEachRunnable(0, [&](Behaviour& b) { RunHook(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); }); });
}

void World::SendApplicationQuit() {
    ForEachRunnable(0, [this](Behaviour& b) { RunHook(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

void World::ReportHookException(const Behaviour& behaviour, const char* hook, std::exception_ptr error) {
    const std::string object = behaviour.m_gameObject ? behaviour.m_gameObject->name() : std::string("?");
    ReportListenerException(std::string(hook) + " of '" + object + "' (" + behaviour.typeName() + ")", error);
}

std::size_t World::liveObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o && !o->isTemplate(); }));
}

void World::Clear() {
    // Live objects leave as if destroyed (OnDisable, OnDestroy), so whatever they subscribed to
    // in the process is given back; templates and the rest simply go.
    std::vector<Ref<GameObject>> liveRoots;
    // Roots suffice, as children go with them. They are collected first because hooks may change
    // m_objects.
    for (const auto& o : m_objects)
        if (o && !o->isTemplate() && !o->transform().parent()) liveRoots.emplace_back(o.get());
    for (auto& root : liveRoots)
        if (GameObject* go = root.Get()) DestroyGameObjectNow(*go);
    RoutineScheduler::Get().Clear();
    m_destroyQueue.clear();
    m_pendingStarts.clear();
    m_behaviours.clear();
    m_idleHooks.clear();
    // Objects only; no hooks run when the whole world goes.
    for (auto& o : m_objects)
        if (o) o->transform().m_children.clear();
    m_objects.clear();
    // Objects dropped by the clear above did not pass through Free, so the indexes are marked here
    // and rebuild on the next lookup instead of returning freed components.
    for (auto& [type, index] : m_typeIndexes) index->stale = true;
    m_needsCompaction = false;
}

}  // namespace engine
