#pragma once

#include <array>
#include <cstddef>
#include <cstring>

namespace PXCore {

// The (target object, member function) pair a handler stands for, with the member function kept
// as raw bytes so that handlers bound to different classes can still be compared.
//
// Two identities are equal when they name the same target subobject and the same member function
// pointer. A pointer to a virtual member holds its slot, not an address, so a base's virtual and
// a derived class's override of it compare equal on the same object: both resolve to the override.
// Through a non-primary base of a multiply inherited class the two name different subobjects and
// differ; bind both ends of a subscription the same way there.
class HandlerIdentity {
public:
    // Large enough for a pointer to member function of any single- or multiple-inheritance class.
    static constexpr std::size_t METHOD_CAPACITY = 2 * sizeof(void*);

    // Throws std::invalid_argument when target is null or the method does not fit.
    HandlerIdentity(void* target, const void* methodBytes, std::size_t methodSize);

    void* Target() const { return m_target; }

    template <typename Method>
    Method MethodAs() const {
        static_assert(sizeof(Method) <= METHOD_CAPACITY);
        Method method;
        std::memcpy(&method, m_method.data(), sizeof(Method));
        return method;
    }

    bool operator==(const HandlerIdentity& other) const;

private:
    void* m_target;
    std::array<std::byte, METHOD_CAPACITY> m_method{};
};

}  // namespace PXCore
