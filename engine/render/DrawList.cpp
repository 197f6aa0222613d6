#include "engine/render/DrawList.h"

namespace engine {

void UiGeometry::Clear() {
    m_vertices.clear();
    m_commands.clear();
    m_open = false;
}

void UiGeometry::AddTriangle(const ColorVertex& a, const ColorVertex& b, const ColorVertex& c, const UiTexture& texture) {
    if (!m_open || m_commands.empty() || !(m_commands.back().texture == texture)) {
        m_commands.push_back({texture, m_vertices.size(), 0});
        m_open = true;
    }
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
    m_commands.back().vertexCount += 3;
}

void UiGeometry::AddFan(const ColorVertex* vertices, std::size_t count, const UiTexture& texture) {
    for (std::size_t i = 2; i < count; ++i) AddTriangle(vertices[0], vertices[i - 1], vertices[i], texture);
}

void FrameDrawList::Clear() {
    hasCamera = false;
    opaque.clear();
    transparent.clear();
    geometry.Clear();
    lineCommandCount = 0;
    worldCanvases.clear();
    screenCanvases.clear();
}

}  // namespace engine
