/*
 * Registers the Material asset type together with the check that refuses a material whose texture
 * scale is not above zero.
 */
#include "engine/render/Material.h"

#include "engine/assets/Assets.h"

namespace engine {

namespace {

void CheckMaterial(Material& material, const std::string& file) {
    // The negated test also rejects NaN.
    if (!(material.textureScale() > 0.0f))
        throw AssetError(file, "", "m_textureScale", "a texture repeats every so many metres, so this must be above 0");
}

[[maybe_unused]] const bool s_registered = Assets::RegisterType<Material>("Material", &CheckMaterial);

}  // namespace

}  // namespace engine
