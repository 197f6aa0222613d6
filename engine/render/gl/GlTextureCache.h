#pragma once

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/ProceduralTextures.h"

namespace engine {
class FontAtlas;
}

namespace engine::gl {

// Textures: for UI drawing, sprite PNGs read from the assets folder on first use (a missing or
// unreadable file is logged once and then drawn untextured) and font atlases; for meshes, the
// procedural textures, repeating and mipmapped, decoded from sRGB as they are sampled.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // 0 when the sprite cannot be loaded.
    GLuint Sprite(const std::string& assetPath);
    GLuint Font(const FontAtlas& atlas);
    // 0 for ProceduralTexture::None.
    GLuint Procedural(ProceduralTexture texture);

private:
    std::unordered_map<ProceduralTexture, GLuint> m_procedural;
    std::unordered_map<std::string, GLuint> m_sprites;
    std::unordered_map<const FontAtlas*, GLuint> m_fonts;
};

}  // namespace engine::gl
