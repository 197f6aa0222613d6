#include "engine/render/Material.h"

#include "engine/assets/Assets.h"

namespace engine {

ENGINE_REGISTER_ASSET(Material, "Material");

}  // namespace engine
