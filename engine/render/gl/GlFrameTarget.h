#pragma once

#include <epoxy/gl.h>

#include "engine/render/FrameImage.h"

namespace engine::gl {

// The off-screen target the frame is drawn into, then copied to the window: multisampled (up to 4
// samples, as many as the driver offers) colour + depth, resolved into a plain colour buffer that
// keeps the last frame readable after the window's buffers have been swapped (screenshots).
// Colour is stored sRGB-encoded, as the shaders write it.
class GlFrameTarget {
public:
    GlFrameTarget();
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Binds the target for drawing, (re)allocating it at this size when needed.
    void Bind(int width, int height);
    // Resolves the samples and copies the frame to the window's back buffer.
    void Present();
    // The frame's pixels, rows bottom-up; empty before the first Present.
    FrameImage Read() const;
    // Samples per pixel of the drawing buffers (1 without multisampling).
    int samples() const { return m_samples; }

private:
    void Allocate(int width, int height, int samples);
    void Free();

    GLuint m_drawFramebuffer = 0;  // multisampled colour + depth
    GLuint m_drawColour = 0;
    GLuint m_depth = 0;
    GLuint m_resolveFramebuffer = 0;
    GLuint m_resolveColour = 0;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 1;
    int m_wantedSamples = 1;
    bool m_resolved = false;
};

}  // namespace engine::gl
