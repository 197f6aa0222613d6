/*
 * Gives each object its liveness token and an instance id, counting up from 1.
 */
#include "engine/scene/Object.h"

namespace engine {

namespace {
std::uint64_t s_nextInstanceId = 1;
}

Object::Object() : m_token(std::make_shared<Object*>(this)), m_instanceId(s_nextInstanceId++) {}

}  // namespace engine
