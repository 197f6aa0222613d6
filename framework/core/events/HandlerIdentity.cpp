/*
 * Checks and stores the object and member function pointer behind an event handler, and compares
 * two such pairs byte by byte.
 */
#include "framework/core/events/HandlerIdentity.h"

#include <stdexcept>
#include <string>

namespace PXCore {

HandlerIdentity::HandlerIdentity(void* target, const void* methodBytes, std::size_t methodSize) : m_target(target) {
    if (target == nullptr) {
        throw std::invalid_argument("event handler bound to a null target");
    }
    if (methodSize > METHOD_CAPACITY) {
        throw std::invalid_argument("event handler method pointer of " + std::to_string(methodSize) +
                                    " bytes does not fit in " + std::to_string(METHOD_CAPACITY));
    }
    // Bytes past methodSize keep the zeros the array starts with, so comparing the whole array
    // also works for shorter pointers.
    std::memcpy(m_method.data(), methodBytes, methodSize);
}

bool HandlerIdentity::operator==(const HandlerIdentity& other) const {
    return m_target == other.m_target && m_method == other.m_method;
}

}  // namespace PXCore
