#pragma once

#include <epoxy/gl.h>

namespace engine::gl {

// The sun's depth texture and the framebuffer that draws into it. Sampled with depth comparison
// and linear filtering, so every lookup is already a 2x2 percentage-closer filter.
class GlShadowMap {
public:
    static constexpr int kSize = 1024;

    GlShadowMap();
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Binds the framebuffer and viewport for the depth pass and clears it to "lit everywhere".
    void BeginPass() const;
    GLuint texture() const { return m_texture; }

private:
    GLuint m_framebuffer = 0;
    GLuint m_texture = 0;
};

}  // namespace engine::gl
