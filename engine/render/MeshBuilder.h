#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

// Collects coloured vertices with normals and emits triangles whose front (clockwise) side faces
// the way the vertex normals point. Shapes are added in their own unit space and placed by a
// matrix, so a figure or a prop can be put together from a few rounded parts in one mesh.
class MeshBuilder {
public:
    // Later vertices are moved by `place` (normals by its inverse transpose) and take `colour`.
    void Place(const Matrix4x4& place, const Color& colour = Color::white());
    void SetColor(const Color& colour) { m_colour = colour; }

    int Vertex(const Vector3& position, const Vector3& normal);
    void Triangle(int a, int b, int c);
    // a-b-c-d around the quad's edge, either way round.
    void Quad(int a, int b, int c, int d);

    // The shapes, sized like the primitives: a sphere of diameter 1; a capsule 2 high and 1
    // across; a cylinder 2 high and 1 across (both along y); a unit cube; all centred on the origin.
    // `segments` counts the steps round the y axis.
    void Sphere(int segments, int rings);
    void Capsule(int segments, int capRings);
    void Cylinder(int segments);
    void Cube();
    // A unit cube whose edges are rounded with `radius` (0..0.5), each face cut into
    // `subdivisions` squares a side: a rounded low-poly block.
    void RoundedCube(float radius, int subdivisions);

    Mesh Finish(std::string name);

private:
    // Rings of (polar angle from +y, centre height) from the top pole to the bottom pole, stitched
    // into a closed surface of revolution.
    void Revolve(const std::vector<std::pair<float, float>>& rings, int segments);

    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Color> m_colours;
    std::vector<int> m_triangles;
    Matrix4x4 m_place = Matrix4x4::identity();
    Matrix4x4 m_normalPlace = Matrix4x4::identity();
    Color m_colour = Color::white();
    bool m_placed = false;
};

}  // namespace engine
