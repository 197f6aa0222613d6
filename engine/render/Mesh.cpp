/*
 * Stores the mesh arrays and keeps them consistent with one another. The setters check their input
 * before moving it in, so a rejected array leaves the data and the version as they were. Vertices
 * have to be set first, because triangles, normals and colours are checked against the current
 * vertex count. A successful change bumps the version, which is how a renderer notices it.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>

namespace engine {

namespace {

template <class T>
void RequireVertexCount(const std::vector<T>& values, std::size_t vertexCount, const char* what) {
    // An empty array passes, since it means the mesh has no such data.
    if (!values.empty() && values.size() != vertexCount) {
        throw std::invalid_argument(std::string("mesh ") + what + ": " + std::to_string(values.size()) + " given for " +
                                    std::to_string(vertexCount) + " vertices");
    }
}

}  // namespace

void Mesh::Clear() {
    m_vertices.clear();
    m_triangles.clear();
    m_normals.clear();
    m_colors.clear();
    m_bounds = Bounds{};
    Changed();
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // Checked against the triangles already held: with triangle 0, 1, 2 in place, setting two
    // vertices throws. To shrink a mesh, call Clear or set smaller triangles first.
    for (const int index : m_triangles) {
        if (static_cast<std::size_t>(index) >= vertices.size()) {
            throw std::invalid_argument("mesh vertices: the triangles use vertex " + std::to_string(index) +
                                        " but only " + std::to_string(vertices.size()) + " vertices were given");
        }
    }
    m_vertices = std::move(vertices);
    // Normals of the same length are kept even though the positions moved, so a reshaped mesh
    // needs RecalculateNormals afterwards.
    if (m_normals.size() != m_vertices.size()) m_normals.clear();
    if (m_colors.size() != m_vertices.size()) m_colors.clear();
    RecalculateBounds();
    Changed();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("mesh triangles: " + std::to_string(triangles.size()) +
                                    " indices is not a multiple of 3");
    for (const int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= m_vertices.size()) {
            throw std::invalid_argument("mesh triangles: index " + std::to_string(index) + " is outside the " +
                                        std::to_string(m_vertices.size()) + " vertices");
        }
    }
    m_triangles = std::move(triangles);
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    RequireVertexCount(normals, m_vertices.size(), "normals");
    m_normals = std::move(normals);
    Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
    RequireVertexCount(colors, m_vertices.size(), "colors");
    m_colors = std::move(colors);
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_vertices.size(), Vector3::zero());
    for (std::size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
        const auto a = static_cast<std::size_t>(m_triangles[t]);
        const auto b = static_cast<std::size_t>(m_triangles[t + 1]);
        const auto c = static_cast<std::size_t>(m_triangles[t + 2]);
        // Twice the face's area in length, pointing out of the clockwise front face.
        const Vector3 face = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
        // Adding the unnormalised cross product gives the area weighting: a face of area 2 adds a
        // vector of length 4, one of area 0.5 a vector of length 1.
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& normal : normals) normal = normal.normalized();
    m_normals = std::move(normals);
    Changed();
}

// Leaves the version alone; SetVertices bumps it after calling this.
void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds{};
        return;
    }
    Vector3 low = m_vertices.front();
    Vector3 high = m_vertices.front();
    for (const Vector3& v : m_vertices) {
        low = Vector3::Min(low, v);
        high = Vector3::Max(high, v);
    }
    // Corners (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and size (2, 4, 6).
    m_bounds = Bounds{(low + high) * 0.5f, high - low};
}

}  // namespace engine
