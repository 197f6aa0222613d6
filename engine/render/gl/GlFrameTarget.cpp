/*
 * Gives the renderer an off-screen frame, shows it in the window and lets it be read back. The
 * order is Bind, draw, Present, then Read. Drawing goes to a framebuffer that may be multisampled;
 * Present resolves it into a single-sample one and copies that to the window. Read takes its
 * pixels from the resolved copy. A current GL context is needed throughout, including construction
 * and destruction.
 */
#include "engine/render/gl/GlFrameTarget.h"

#include <algorithm>
#include <stdexcept>

namespace engine::gl {

namespace {

constexpr int kWantedSamples = 4;

GLuint Renderbuffer(GLenum format, int samples, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    // Zero samples asks for ordinary single-sample storage, which the resolve buffer needs.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, width, height);
    return buffer;
}

}  // namespace

GlFrameTarget::GlFrameTarget() {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    m_wantedSamples = std::clamp(static_cast<int>(most), 1, kWantedSamples);
}

GlFrameTarget::~GlFrameTarget() { Free(); }

// Deleting name 0 is ignored by GL, so this also works before the first Allocate. Resetting the
// names to 0 makes the next Bind allocate again.
void GlFrameTarget::Free() {
    glDeleteFramebuffers(1, &m_drawFramebuffer);
    glDeleteFramebuffers(1, &m_resolveFramebuffer);
    glDeleteRenderbuffers(1, &m_drawColour);
    glDeleteRenderbuffers(1, &m_depth);
    glDeleteRenderbuffers(1, &m_resolveColour);
    m_drawFramebuffer = m_resolveFramebuffer = m_drawColour = m_depth = m_resolveColour = 0;
    m_width = m_height = 0;
    m_resolved = false;
}

void GlFrameTarget::Allocate(int width, int height, int samples) {
    m_drawColour = Renderbuffer(GL_RGBA8, samples, width, height);
    // Colour and depth must have the same sample count, or the draw framebuffer is incomplete.
    m_depth = Renderbuffer(GL_DEPTH_COMPONENT24, samples, width, height);
    glGenFramebuffers(1, &m_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_drawColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    m_resolveColour = Renderbuffer(GL_RGBA8, 1, width, height);
    glGenFramebuffers(1, &m_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveColour);
    m_samples = samples;
    m_width = width;
    m_height = height;
}

// Storage is rebuilt only when the size changes or none exists, so calling this every frame is
// cheap.
void GlFrameTarget::Bind(int width, int height) {
    if (width != m_width || height != m_height || m_drawFramebuffer == 0) {
        Free();
        Allocate(width, height, m_wantedSamples);
        glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && m_wantedSamples > 1) {
            // A driver may list more samples than it can give this format; draw without them.
            Free();
            // Remembered in the member, so later resizes go straight to single-sample storage
            // instead of failing first.
            m_wantedSamples = 1;
            Allocate(width, height, 1);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
        const bool drawable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
        if (!drawable || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Leaves no half-made target behind: a later Bind starts from scratch.
            Free();
            throw std::runtime_error("the GL driver cannot make an off-screen frame");
        }
    }
    // The completeness checks leave the resolve framebuffer bound, so the draw one must be bound
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    m_resolved = false;
}

void GlFrameTarget::Present() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
    // A multisample resolve cannot scale, hence the identical rectangles. Doing it before the
    // window copy also keeps the frame for Read, since a window's back buffer is undefined after a
    // swap.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_resolved = true;
}

FrameImage GlFrameTarget::Read() const {
    FrameImage image;
    // Bind clears the flag, so between Bind and Present the result is an empty image, not the
    // previous frame.
    if (!m_resolved) return image;
    image.width = m_width;
    image.height = m_height;
    image.rgba.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer);
    // Packs rows without padding to match the buffer's size. An alignment of 8 would stretch a
    // 3-pixel row from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first.
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

}  // namespace engine::gl
