#pragma once

#include <concepts>
#include <stdexcept>

#include "framework/core/events/HandlerIdentity.h"

namespace PXCore {

// A subscriber of an event: a member function bound to its target object. Calling it calls the
// target's override of that function; two handlers are equal when target and function are.
template <typename... Args>
class Handler {
public:
    template <typename Target, typename Class>
    requires std::derived_from<Target, Class>
    static Handler Bind(Target* target, void (Class::*method)(Args...)) {
        if (method == nullptr) {
            throw std::invalid_argument("event handler bound to a null member function");
        }
        return Handler(HandlerIdentity(static_cast<Class*>(target), &method, sizeof(method)), &CallMember<Class>);
    }

    void operator()(Args... args) const { m_call(m_identity, args...); }

    bool operator==(const Handler& other) const { return m_identity == other.m_identity; }

private:
    using Caller = void (*)(const HandlerIdentity&, Args...);

    Handler(HandlerIdentity identity, Caller call) : m_identity(identity), m_call(call) {}

    template <typename Class>
    static void CallMember(const HandlerIdentity& identity, Args... args) {
        const auto method = identity.MethodAs<void (Class::*)(Args...)>();
        (static_cast<Class*>(identity.Target())->*method)(args...);
    }

    HandlerIdentity m_identity;
    Caller m_call;
};

}  // namespace PXCore
