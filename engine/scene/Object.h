#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Base of every engine object (game objects and components). Each object carries a liveness token
// that `Ref<T>` handles watch, so a reference held across frames reads as empty once the object is
// destroyed.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::uint64_t instanceId() const { return m_instanceId; }

    // Set when Destroy() was asked for; the object itself lives until the end of the frame.
    bool destroyRequested() const { return m_destroyRequested; }

private:
    template <class T>
    friend class Ref;
    friend class World;

    std::shared_ptr<Object*> m_token;
    std::uint64_t m_instanceId;
    bool m_destroyRequested = false;
};

}  // namespace engine
