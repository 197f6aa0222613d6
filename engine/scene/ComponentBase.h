#pragma once

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class Fields;
class GameObject;
class Transform;
class Collider;
struct Collision;

// Something attached to a game object. Its serialized fields are listed by Reflect(), which the
// asset reader, Instantiate and the editor-less tools all use.
class Component : public Object {
public:
    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Serialized fields, named as the content files spell them. Derived types call their base first.
    virtual void Reflect(Fields&) {}

    // The registered type name ("Door"); empty for types that were never registered.
    const std::string& typeName() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* m_gameObject = nullptr;
};

// A component with an enabled flag and the frame hooks. Hooks run only while the behaviour is
// enabled and its object is active in the hierarchy (Awake and OnDestroy aside).
class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    bool started() const { return m_started; }

    // Routines belong to the behaviour: deactivating its object stops them (disabling the
    // behaviour alone does not) and destroying it frees their frames.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

private:
    friend class World;
    friend class GameObject;
    // The hooks run every frame or fixed step. These bodies run only for a behaviour that does not
    // override them (private, so no override can call them as its base): they tell the world to
    // stop calling them for it.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();

    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableHooksRan = false;  // OnEnable ran and OnDisable has not yet
    std::size_t m_worldIndex = 0;
};

}  // namespace engine
