#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

// Axis-aligned box in the mesh's own space.
struct Bounds {
    Vector3 center;
    Vector3 size;

    Vector3 min() const { return center - size * 0.5f; }
    Vector3 max() const { return center + size * 0.5f; }
};

// Triangle mesh data: positions, index triples, optional per-vertex normals and colours. Front
// faces run clockwise seen from the side their normal points to. No GPU state lives here; the
// renderer re-uploads whenever version() has moved on.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Drops every array.
    void Clear();

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<int>& triangles() const { return m_triangles; }
    const std::vector<Vector3>& normals() const { return m_normals; }
    const std::vector<Color>& colors() const { return m_colors; }
    std::size_t vertexCount() const { return m_vertices.size(); }

    // New positions; normals and colours of another length are dropped, bounds follow. Throws
    // std::invalid_argument when the current triangles would point past the new vertices.
    void SetVertices(std::vector<Vector3> vertices);
    // Throws std::invalid_argument unless the count is a multiple of 3 and every index names a vertex.
    void SetTriangles(std::vector<int> triangles);
    // Empty, or one per vertex; throws std::invalid_argument otherwise.
    void SetNormals(std::vector<Vector3> normals);
    void SetColors(std::vector<Color> colors);

    // Each vertex's normal: the area-weighted mean of the faces that use it. Vertices no triangle
    // uses get a zero normal.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return m_bounds; }

    // Grows on every change.
    std::uint64_t version() const { return m_version; }

private:
    void Changed() { ++m_version; }

    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<int> m_triangles;
    std::vector<Vector3> m_normals;
    std::vector<Color> m_colors;
    Bounds m_bounds;
    std::uint64_t m_version = 0;
};

}  // namespace engine
