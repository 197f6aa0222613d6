#pragma once

#include <string_view>

namespace engine {

// The fixed hash of state names (CRC-32, as a signed 32-bit value); stable across runs and builds.
int AnimatorStringToHash(std::string_view name);

}  // namespace engine
