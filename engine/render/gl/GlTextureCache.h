#pragma once

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

namespace engine {
class FontAtlas;
}

namespace engine::gl {

// Textures for UI drawing: sprite PNGs read from the assets folder on first use (a missing or
// unreadable file is logged once and then drawn untextured) and font atlases.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // 0 when the sprite cannot be loaded.
    GLuint Sprite(const std::string& assetPath);
    GLuint Font(const FontAtlas& atlas);

private:
    std::unordered_map<std::string, GLuint> m_sprites;
    std::unordered_map<const FontAtlas*, GLuint> m_fonts;
};

}  // namespace engine::gl
