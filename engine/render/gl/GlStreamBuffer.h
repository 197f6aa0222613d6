#pragma once

#include <vector>

#include <epoxy/gl.h>

#include "engine/render/DrawList.h"

namespace engine::gl {

// One vertex buffer of coloured, textured triangles (UI and line ribbons) refilled every frame.
// Its storage only grows, so a steady frame allocates nothing.
class GlStreamBuffer {
public:
    GlStreamBuffer();
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    void Upload(const std::vector<ColorVertex>& vertices);
    void Bind() const { glBindVertexArray(m_vertexArray); }

private:
    GLuint m_vertexArray = 0;
    GLuint m_buffer = 0;
    std::size_t m_capacityBytes = 0;
};

}  // namespace engine::gl
