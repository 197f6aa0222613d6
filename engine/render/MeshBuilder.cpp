/*
 * Builds shapes by appending vertices and index triples to shared arrays, which Finish hands over
 * as one Mesh. Shapes add their points through Vertex, which applies the current placement and
 * colour, and their faces through Triangle, which corrects the winding from the stored normals, so
 * shape code may list corners in either direction. Place and SetColor affect only vertices added
 * after them. Finish resets the builder, placement and colour included.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Yaw 0 points along +z and turns towards +x: a quarter turn at radius 1 gives (1, y, 0).
Vector3 Around(float yaw, float radius, float y) { return {radius * std::sin(yaw), y, radius * std::cos(yaw)}; }

// With 8 segments, segment 2 is a quarter turn and segment 8 a full one, which is the seam.
float YawOf(int segment, int segments) {
    return 2.0f * Mathf::PI * static_cast<float>(segment) / static_cast<float>(segments);
}

bool IsWhite(const Color& c) { return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f; }

}  // namespace

void MeshBuilder::Place(const Matrix4x4& place, const Color& colour) {
    m_place = place;
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // turns (1, 1, 0) into (0.5, 1, 0), which Vertex then brings back to unit length.
    m_normalPlace = place.inverse().transpose();
    m_colour = colour;
    m_placed = true;
}

// Returns the new vertex's index for use in Triangle and Quad. Before any Place call the normal is
// stored as given, so pass it at unit length.
int MeshBuilder::Vertex(const Vector3& position, const Vector3& normal) {
    if (m_placed) {
        m_vertices.push_back(m_place.MultiplyPoint3x4(position));
        m_normals.push_back(m_normalPlace.MultiplyVector(normal).normalized());
    } else {
        m_vertices.push_back(position);
        m_normals.push_back(normal);
    }
    m_colours.push_back(m_colour);
    return static_cast<int>(m_vertices.size()) - 1;
}

// Compares the face's direction with the sum of its corners' normals and swaps two corners when
// they disagree. The test uses vertices already placed, so a mirroring matrix still gives front
// faces that point outwards. All three vertices must have been added before.
void MeshBuilder::Triangle(int a, int b, int c) {
    const auto at = [this](int i) { return m_vertices[static_cast<std::size_t>(i)]; };
    const Vector3 face = Vector3::Cross(at(b) - at(a), at(c) - at(a));
    const Vector3 wanted = m_normals[static_cast<std::size_t>(a)] + m_normals[static_cast<std::size_t>(b)] +
                           m_normals[static_cast<std::size_t>(c)];
    if (Vector3::Dot(face, wanted) < 0.0f) std::swap(b, c);
    m_triangles.insert(m_triangles.end(), {a, b, c});
}

// Split along the a-c diagonal, so the corners must follow the edge; a crossed order would make
// the two halves overlap.
void MeshBuilder::Quad(int a, int b, int c, int d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::Revolve(const std::vector<std::pair<float, float>>& rings, int segments) {
    const int first = static_cast<int>(m_vertices.size());
    const int perRing = segments + 1;  // the seam vertex repeats the first
    for (const auto& [polar, centreY] : rings) {
        for (int s = 0; s < perRing; ++s) {
            // The normal doubles as the direction from the ring's centre, so half of it reaches
            // the surface of a shape 1 across.
            const Vector3 normal = Around(YawOf(s, segments), std::sin(polar), std::cos(polar));
            Vertex(Vector3(0.0f, centreY, 0.0f) + normal * 0.5f, normal);
        }
    }
    // Index of the last band between rings: 5 rings make 4 bands, 0 to 3.
    const int last = static_cast<int>(rings.size()) - 2;
    for (int r = 0; r <= last; ++r) {
        for (int s = 0; s < segments; ++s) {
            const int a = first + r * perRing + s;
            const int below = a + perRing;
            // All vertices of a pole ring share one position, so a quad there would contain a
            // triangle without area; a single triangle closes each step instead.
            if (r == 0) Triangle(a, below, below + 1);
            else if (r == last) Triangle(a, a + 1, below);
            else Quad(a, a + 1, below + 1, below);
        }
    }
}

void MeshBuilder::Sphere(int segments, int rings) {
    std::vector<std::pair<float, float>> polar;
    // Both poles are included: 4 rings give angles of 0, 45, 90, 135 and 180 degrees.
    for (int i = 0; i <= rings; ++i)
        polar.emplace_back(Mathf::PI * static_cast<float>(i) / static_cast<float>(rings), 0.0f);
    Revolve(polar, segments);
}

void MeshBuilder::Capsule(int segments, int capRings) {
    std::vector<std::pair<float, float>> polar;
    const float quarter = Mathf::PI * 0.5f;
    // Upper half sphere, centred at y 0.5 so that its pole lies at y 1.
    for (int i = 0; i <= capRings; ++i)
        polar.emplace_back(quarter * static_cast<float>(i) / static_cast<float>(capRings), 0.5f);
    // The equator angle appears again, now at y -0.5; the band between the two equator rings forms
    // the straight side.
    for (int i = 0; i <= capRings; ++i)
        polar.emplace_back(quarter + quarter * static_cast<float>(i) / static_cast<float>(capRings), -0.5f);
    Revolve(polar, segments);
}

void MeshBuilder::Cylinder(int segments) {
    const int first = static_cast<int>(m_vertices.size());
    const int perRing = segments + 1;
    for (const float y : {1.0f, -1.0f}) {
        for (int s = 0; s < perRing; ++s) {
            const Vector3 normal = Around(YawOf(s, segments), 1.0f, 0.0f);
            Vertex(normal * 0.5f + Vector3(0.0f, y, 0.0f), normal);
        }
    }
    for (int s = 0; s < segments; ++s) Quad(first + s, first + s + 1, first + s + 1 + perRing, first + s + perRing);
    // The caps get vertices of their own, because their normals are vertical while the side's are
    // horizontal; sharing them would shade the rim as if it were round.
    for (const float y : {1.0f, -1.0f}) {
        const Vector3 normal(0.0f, y, 0.0f);
        const int centre = Vertex(normal, normal);
        for (int s = 0; s < perRing; ++s) Vertex(Around(YawOf(s, segments), 0.5f, y), normal);
        for (int s = 0; s < segments; ++s) Triangle(centre, centre + 1 + s, centre + 2 + s);
    }
}

void MeshBuilder::Cube() { RoundedCube(0.0f, 1); }

void MeshBuilder::RoundedCube(float radius, int subdivisions) {
    // At 0.5 the inner box shrinks to a point and the shape becomes a sphere.
    const float r = std::clamp(radius, 0.0f, 0.5f);
    const Vector3 inner(0.5f - r, 0.5f - r, 0.5f - r);
    const int side = subdivisions + 1;
    // Each face has its own grid of vertices, which keeps the edges of the plain cube sharp.
    for (const Vector3& n :
         {Vector3::up(), Vector3::down(), Vector3::right(), Vector3::left(), Vector3::forward(), Vector3::back()}) {
        // Picks an axis that is not parallel to the face normal, since the cross product below
        // would otherwise be zero.
        const Vector3 v = std::fabs(n.y) < 0.5f ? Vector3::up() : Vector3::forward();
        const Vector3 u = Vector3::Cross(n, v);
        const int first = static_cast<int>(m_vertices.size());
        for (int j = 0; j < side; ++j) {
            for (int i = 0; i < side; ++i) {
                const float a = static_cast<float>(i) / static_cast<float>(subdivisions) - 0.5f;
                const float b = static_cast<float>(j) / static_cast<float>(subdivisions) - 0.5f;
                const Vector3 onCube = n * 0.5f + u * a + v * b;
                // Without a radius the inner box is the cube itself, so there would be no
                // direction to push along.
                if (r <= 0.0f) {
                    Vertex(onCube, n);
                    continue;
                }
                // The point of the inner box nearest the cube's surface point, pushed out by the radius.
                const Vector3 core(std::clamp(onCube.x, -inner.x, inner.x), std::clamp(onCube.y, -inner.y, inner.y),
                                   std::clamp(onCube.z, -inner.z, inner.z));
                // With radius 0.1 a face's centre stays at 0.5, while the cube's corner goes from
                // 0.5 on each axis to 0.4 + 0.1 * 0.577, about 0.458.
                const Vector3 out = (onCube - core).normalized();
                Vertex(core + out * r, out);
            }
        }
        for (int j = 0; j < subdivisions; ++j)
            for (int i = 0; i < subdivisions; ++i) {
                const int a = first + j * side + i;
                Quad(a, a + 1, a + side + 1, a + side);
            }
    }
}

Mesh MeshBuilder::Finish(std::string name) {
    Mesh mesh(std::move(name));
    // An entirely white mesh is left without a colour array.
    const bool coloured = std::any_of(m_colours.begin(), m_colours.end(), [](const Color& c) { return !IsWhite(c); });
    // Vertices go in first because the mesh checks the other arrays against their count.
    mesh.SetVertices(std::move(m_vertices));
    mesh.SetNormals(std::move(m_normals));
    if (coloured) mesh.SetColors(std::move(m_colours));
    mesh.SetTriangles(std::move(m_triangles));
    *this = MeshBuilder();
    return mesh;
}

}  // namespace engine
