/*
 * Creates GL textures on first request and returns the same name afterwards, with one map each for
 * sprites, fonts and procedural images. All three go through MakeTexture, and the procedural path
 * then adjusts the result for tiling. The cache owns the names it hands out, so callers must not
 * delete them, and its destructor needs the GL context to be current.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <memory>

#include <stb_image.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"

namespace engine::gl {

namespace {

// Leaves the new texture bound, which Procedural relies on when it changes parameters afterwards.
GLuint MakeTexture(GLint internalFormat, GLenum format, int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel image 5 wide
    // would be read as 8 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [path, texture] : m_sprites)
        if (texture) glDeleteTextures(1, &texture);
    for (auto& [atlas, texture] : m_fonts) glDeleteTextures(1, &texture);
    for (auto& [kind, texture] : m_procedural) glDeleteTextures(1, &texture);
}

// The key is the path as passed, so the same file asked for with and without ".png" is loaded
// twice.
GLuint GlTextureCache::Sprite(const std::string& assetPath) {
    if (auto found = m_sprites.find(assetPath); found != m_sprites.end()) return found->second;
    std::filesystem::path file = Assets::Root() / assetPath;
    if (!file.has_extension()) file += ".png";
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes the data match GL_RGBA whatever the file holds.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.c_str(), &width, &height, &channels, 4),
                                                     stbi_image_free);
    GLuint texture = 0;
    if (pixels) texture = MakeTexture(GL_RGBA8, GL_RGBA, width, height, pixels.get());
    else Log::Warning("cannot read sprite " + file.string() + "; drawing it without its texture");
    // A failure is stored as 0 too, which keeps later calls from reading the disk and logging
    // again.
    m_sprites.emplace(assetPath, texture);
    return texture;
}

// Keyed by the atlas's address; its pixels are uploaded on the first call only.
GLuint GlTextureCache::Font(const FontAtlas& atlas) {
    if (auto found = m_fonts.find(&atlas); found != m_fonts.end()) return found->second;
    const GLuint texture = MakeTexture(GL_R8, GL_RED, atlas.width(), atlas.height(), atlas.pixels().data());
    m_fonts.emplace(&atlas, texture);
    return texture;
}

GLuint GlTextureCache::Procedural(ProceduralTexture kind) {
    if (kind == ProceduralTexture::None) return 0;
    if (auto found = m_procedural.find(kind); found != m_procedural.end()) return found->second;
    const FrameImage& image = ProceduralTextureImage(kind);
    // The sRGB format makes sampling return linear colour for the mesh lighting; sprites use plain
    // RGBA8 because the UI shader writes colours unchanged.
    const GLuint texture = MakeTexture(GL_SRGB8_ALPHA8, GL_RGBA, image.width, image.height, image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // Runs after level 0 is filled, since the levels derive from it; without them the mipmap
    // filter would make the texture incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    m_procedural.emplace(kind, texture);
    return texture;
}

}  // namespace engine::gl
