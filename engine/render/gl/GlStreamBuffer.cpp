/*
 * Keeps one vertex array tied to one buffer, whose contents Upload replaces. The attribute layout
 * is recorded once in the constructor, so drawing takes an Upload and then a Bind.
 */
#include "engine/render/gl/GlStreamBuffer.h"

#include <cstddef>

namespace engine::gl {

GlStreamBuffer::GlStreamBuffer() {
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_buffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    constexpr GLsizei stride = sizeof(ColorVertex);
    glEnableVertexAttribArray(0);
    // Slots 0, 1 and 2 match the inputs of kColorVertex. Each call also records the buffer bound
    // at that moment, so m_buffer must be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ColorVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ColorVertex, color)));
    glBindVertexArray(0);
}

GlStreamBuffer::~GlStreamBuffer() {
    glDeleteBuffers(1, &m_buffer);
    glDeleteVertexArrays(1, &m_vertexArray);
}

void GlStreamBuffer::Upload(const std::vector<ColorVertex>& vertices) {
    const std::size_t bytes = vertices.size() * sizeof(ColorVertex);
    // An empty list leaves the previous vertices in the buffer, so the caller must not draw then.
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // Doubling leaves headroom: 1000 bytes reserve 2000, and a later 1500 fits without growing.
    if (bytes > m_capacityBytes) m_capacityBytes = bytes * 2;
    // Orphaning the old storage lets the driver keep drawing last frame's data without a stall.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacityBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

}  // namespace engine::gl
