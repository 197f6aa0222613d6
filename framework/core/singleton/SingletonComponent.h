#pragma once

#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "framework/core/singleton/ApplicationQuitting.h"
#include "framework/core/singleton/BaseBehaviour.h"
#include "framework/core/singleton/TypeName.h"

namespace PXCore {

// A component that exists once per process. The first access finds it in the loaded scenes or
// creates it, it survives every scene load, and Init() runs exactly once per T — at the first access
// or the first creation, whichever comes first. A second component of the same T removes itself
// when it is created; while the application quits no replacement is created.
//
// Derived types that override Awake, OnDestroy or OnApplicationQuit call this base first.
template <class T>
class SingletonComponent : public Utils::BaseBehaviour {
public:
    // The instance; nullptr only while the application quits and no instance is alive.
    static T* Instance() {
        ForgetOnEngineReset();
        if (T* existing = s_instance.Get()) return existing;
        if (s_isQuitting.quitting) return nullptr;
        s_instance.Reset(engine::FindObjectOfType<T>());
        if (!s_instance) {
            isTemporaryInstance = true;
            engine::GameObject* holder = engine::GameObject::Create(ReadableTypeName(typeid(T)));
            // Creation runs Awake, which already adopts and initialises the new component.
            T* created = holder->AddComponent<T>();
            s_instance.Reset(created);
        }
        T* instance = s_instance.Get();
        if (!s_isInitialized) Initialise(*instance);
        return instance;
    }

    template <class T2>
    static T2* GetTypedInstance() {
        return dynamic_cast<T2*>(Instance());
    }

    // True when the instance had to be created because no scene held one.
    static inline bool isTemporaryInstance = false;

    // Does nothing; `T::Instance()->Touch()` forces the instance into existence.
    void Touch() {}

    // The one-time set-up of the service.
    virtual void Init() {}

    void Awake() override {
        ForgetOnEngineReset();
        T* self = static_cast<T*>(this);
        if (!s_instance) {
            s_instance.Reset(self);
        } else if (s_instance.Get() != self) {
            RemoveDuplicate();
            return;
        }
        if (!s_isInitialized) Initialise(*s_instance.Get());
    }

    void OnApplicationQuit() override { s_isQuitting.quitting = true; }

private:
    // A fresh engine (a test, a soak cycle) starts like a fresh process: no instance, no Init yet.
    static void ForgetOnEngineReset() {
        static const bool registered = (engine::AddEngineResetListener([] {
                                            s_instance.Reset();
                                            s_isInitialized = false;
                                            isTemporaryInstance = false;
                                            s_isQuitting.quitting = false;
                                        }),
                                        true);
        (void)registered;
    }

    static void Initialise(T& instance) {
        engine::SceneManager::DontDestroyOnLoad(instance.transform().root().gameObject());
        s_isInitialized = true;
        instance.Init();
    }

    // The engine is still waking this component, so it cannot be freed under its own hook: it is
    // switched off at once (no further hooks, invisible to lookups) and freed at the end of the frame.
    // Its game object stays.
    void RemoveDuplicate() {
        SetEnabled(false);
        engine::Destroy(this);
    }

    static inline engine::Ref<T> s_instance;
    static inline bool s_isInitialized = false;
    static inline ApplicationQuitting& s_isQuitting = ApplicationQuitting::Process();
};

}  // namespace PXCore
