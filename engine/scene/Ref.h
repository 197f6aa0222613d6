#pragma once

#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

// Weak handle to an engine object or component: reads as empty once the object is destroyed.
// Keep these, never raw pointers, in anything that lives longer than one frame.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_token(other.m_token), m_object(other.m_object) {}

    void Reset(T* object = nullptr) {
        m_object = object;
        m_token =
            object ? std::weak_ptr<Object*>(static_cast<const Object*>(object)->m_token) : std::weak_ptr<Object*>();
    }

    T* Get() const { return m_token.expired() ? nullptr : m_object; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    std::weak_ptr<Object*> m_token;
    T* m_object = nullptr;
};

}  // namespace engine
