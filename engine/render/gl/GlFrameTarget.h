#pragma once

#include <epoxy/gl.h>

#include "engine/render/FrameImage.h"

namespace engine::gl {

// An off-screen colour + depth target the frame is drawn into, then copied to the window. It keeps
// the last frame readable after the window's buffers have been swapped (screenshots).
class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Binds the target for drawing, (re)allocating it at this size when needed.
    void Bind(int width, int height);
    // Copies the frame to the window's back buffer.
    void Present() const;
    // The frame's pixels, rows bottom-up; empty before the first Bind.
    FrameImage Read() const;

private:
    void Free();

    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
    GLuint m_depth = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine::gl
