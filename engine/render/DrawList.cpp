/*
 * Gathers UI and line triangles into one vertex array cut into runs by texture, and flattens mesh
 * draws into per-instance floats. Triangles are kept in the order they are added, and a run ends
 * at a texture change or an explicit break. Packing takes the mesh lists as they stand, so sorting
 * has to come before it.
 */
#include "engine/render/DrawList.h"

namespace engine {

void UiGeometry::Clear() {
    m_vertices.clear();
    m_commands.clear();
    m_open = false;
}

void UiGeometry::AddTriangle(const ColorVertex& a, const ColorVertex& b, const ColorVertex& c,
                             const UiTexture& texture) {
    // Only the last command can grow, so textures A, A, B, A give three commands and the drawing
    // order survives.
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
    // Five vertices give three triangles; fewer than three give none.
    for (std::size_t i = 2; i < count; ++i) AddTriangle(vertices[0], vertices[i - 1], vertices[i], texture);
}

void FrameDrawList::Clear() {
    hasCamera = false;
    opaque.clear();
    transparent.clear();
    shadowCasters.clear();
    casterBounds = {};
    geometry.Clear();
    lineCommandCount = 0;
    worldCanvases.clear();
    screenCanvases.clear();
}

namespace {

void AppendInstance(const Matrix4x4& model, bool withNormals, std::vector<float>& out) {
    out.insert(out.end(), model.m, model.m + 16);
    if (!withNormals) {
        // Zeros fill the normal matrix so that this instance also takes 25 floats and the stride
        // stays constant.
        out.insert(out.end(), 9, 0.0f);
        return;
    }
    const Matrix4x4 inverse = model.inverse();
    // transpose(inverse) at (row r, column c) is inverse at (c, r), stored at r * 4 + c.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out.push_back(inverse.m[r * 4 + c]);
}

}  // namespace

void PackInstances(const FrameDrawList& list, std::vector<float>& out) {
    out.clear();
    out.reserve((list.opaque.size() + list.transparent.size() + list.shadowCasters.size()) * kInstanceFloats);
    for (const MeshDraw& draw : list.opaque) AppendInstance(draw.model, true, out);
    for (const MeshDraw& draw : list.transparent) AppendInstance(draw.model, true, out);
    for (const ShadowCaster& caster : list.shadowCasters) AppendInstance(caster.model, false, out);
}

}  // namespace engine
