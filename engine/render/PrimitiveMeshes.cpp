#include "engine/render/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

constexpr int kSegments = 24;       // around the y axis
constexpr int kSphereRings = 16;    // pole to pole
constexpr int kCapsuleCapRings = 8; // pole to equator, per end
constexpr int kPlaneCells = 10;
constexpr std::string_view kPrefix = "Primitives/";

struct NamedPrimitive {
    std::string_view name;
    PrimitiveType type;
};
constexpr std::array<NamedPrimitive, 6> kNames{{{"Sphere", PrimitiveType::Sphere},
                                                {"Capsule", PrimitiveType::Capsule},
                                                {"Cylinder", PrimitiveType::Cylinder},
                                                {"Cube", PrimitiveType::Cube},
                                                {"Plane", PrimitiveType::Plane},
                                                {"Quad", PrimitiveType::Quad}}};

// Collects vertices with their normals and emits triangles whose front (clockwise) side faces
// the way the vertex normals point.
class MeshBuilder {
public:
    int Vertex(const Vector3& position, const Vector3& normal) {
        m_vertices.push_back(position);
        m_normals.push_back(normal);
        return static_cast<int>(m_vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        const auto at = [this](int i) { return m_vertices[static_cast<std::size_t>(i)]; };
        const Vector3 face = Vector3::Cross(at(b) - at(a), at(c) - at(a));
        const Vector3 wanted = m_normals[static_cast<std::size_t>(a)] + m_normals[static_cast<std::size_t>(b)] +
                               m_normals[static_cast<std::size_t>(c)];
        if (Vector3::Dot(face, wanted) < 0.0f) std::swap(b, c);
        m_triangles.insert(m_triangles.end(), {a, b, c});
    }
    // a-b-c-d around the quad's edge, either way round.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    Mesh Finish(std::string name) {
        Mesh mesh(std::move(name));
        mesh.SetVertices(std::move(m_vertices));
        mesh.SetNormals(std::move(m_normals));
        mesh.SetTriangles(std::move(m_triangles));
        return mesh;
    }

private:
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<int> m_triangles;
};

Vector3 Around(float yaw, float radius, float y) { return {radius * std::sin(yaw), y, radius * std::cos(yaw)}; }

float YawOf(int segment) { return 2.0f * Mathf::PI * static_cast<float>(segment) / kSegments; }

// Rings of (polar angle from +y, centre height) from the top pole to the bottom pole, stitched
// into a closed surface of revolution: a sphere, or a capsule when the centre moves at the equator.
Mesh Revolve(const std::vector<std::pair<float, float>>& rings, float radius, std::string name) {
    MeshBuilder b;
    const int perRing = kSegments + 1;  // the seam vertex repeats the first
    for (const auto& [polar, centreY] : rings) {
        for (int s = 0; s < perRing; ++s) {
            const Vector3 normal = Around(YawOf(s), std::sin(polar), std::cos(polar));
            b.Vertex(Vector3(0.0f, centreY, 0.0f) + normal * radius, normal);
        }
    }
    const int last = static_cast<int>(rings.size()) - 2;
    for (int r = 0; r <= last; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const int a = r * perRing + s;
            const int below = a + perRing;
            if (r == 0) b.Triangle(a, below, below + 1);
            else if (r == last) b.Triangle(a, a + 1, below);
            else b.Quad(a, a + 1, below + 1, below);
        }
    }
    return b.Finish(std::move(name));
}

Mesh Sphere() {
    std::vector<std::pair<float, float>> rings;
    for (int i = 0; i <= kSphereRings; ++i) rings.emplace_back(Mathf::PI * static_cast<float>(i) / kSphereRings, 0.0f);
    return Revolve(rings, 0.5f, "Sphere");
}

Mesh Capsule() {
    std::vector<std::pair<float, float>> rings;
    const float quarter = Mathf::PI * 0.5f;
    for (int i = 0; i <= kCapsuleCapRings; ++i)
        rings.emplace_back(quarter * static_cast<float>(i) / kCapsuleCapRings, 0.5f);
    for (int i = 0; i <= kCapsuleCapRings; ++i)
        rings.emplace_back(quarter + quarter * static_cast<float>(i) / kCapsuleCapRings, -0.5f);
    return Revolve(rings, 0.5f, "Capsule");
}

Mesh Cylinder() {
    MeshBuilder b;
    const int perRing = kSegments + 1;
    for (const float y : {1.0f, -1.0f}) {
        for (int s = 0; s < perRing; ++s) {
            const Vector3 normal = Around(YawOf(s), 1.0f, 0.0f);
            b.Vertex(normal * 0.5f + Vector3(0.0f, y, 0.0f), normal);
        }
    }
    for (int s = 0; s < kSegments; ++s) b.Quad(s, s + 1, s + 1 + perRing, s + perRing);
    for (const float y : {1.0f, -1.0f}) {
        const Vector3 normal(0.0f, y, 0.0f);
        const int centre = b.Vertex(normal, normal);
        for (int s = 0; s < perRing; ++s) b.Vertex(Around(YawOf(s), 0.5f, y), normal);
        for (int s = 0; s < kSegments; ++s) b.Triangle(centre, centre + 1 + s, centre + 2 + s);
    }
    return b.Finish("Cylinder");
}

Mesh Cube() {
    MeshBuilder b;
    for (const Vector3& n : {Vector3::up(), Vector3::down(), Vector3::right(), Vector3::left(), Vector3::forward(),
                             Vector3::back()}) {
        const Vector3 v = std::fabs(n.y) < 0.5f ? Vector3::up() : Vector3::forward();
        const Vector3 u = Vector3::Cross(n, v);
        const Vector3 centre = n * 0.5f;
        const int c0 = b.Vertex(centre + (-u - v) * 0.5f, n);
        const int c1 = b.Vertex(centre + (-u + v) * 0.5f, n);
        const int c2 = b.Vertex(centre + (u + v) * 0.5f, n);
        const int c3 = b.Vertex(centre + (u - v) * 0.5f, n);
        b.Quad(c0, c1, c2, c3);
    }
    return b.Finish("Cube");
}

Mesh Plane() {
    MeshBuilder b;
    const int side = kPlaneCells + 1;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            b.Vertex({static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f}, Vector3::up());
    for (int z = 0; z < kPlaneCells; ++z) {
        for (int x = 0; x < kPlaneCells; ++x) {
            const int i = z * side + x;
            b.Quad(i, i + side, i + side + 1, i + 1);
        }
    }
    return b.Finish("Plane");
}

Mesh Quad() {
    MeshBuilder b;
    const Vector3 n = Vector3::back();
    const int a = b.Vertex({-0.5f, -0.5f, 0.0f}, n);
    const int c = b.Vertex({-0.5f, 0.5f, 0.0f}, n);
    const int d = b.Vertex({0.5f, 0.5f, 0.0f}, n);
    const int e = b.Vertex({0.5f, -0.5f, 0.0f}, n);
    b.Quad(a, c, d, e);
    return b.Finish("Quad");
}

const bool s_loaderRegistered = Assets::RegisterLoader<Mesh>([](const std::string& path) {
    const auto type = path.starts_with(kPrefix) ? PrimitiveMeshes::FromName(std::string_view(path).substr(kPrefix.size()))
                                                : std::nullopt;
    if (!type) {
        throw AssetError("mesh \"" + path +
                         "\": not a built-in mesh (Primitives/Cube, Sphere, Capsule, Cylinder, Plane or Quad)");
    }
    return PrimitiveMeshes::Get(*type);
});

}  // namespace

Mesh PrimitiveMeshes::Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
    }
    throw std::invalid_argument("unknown primitive type " + std::to_string(static_cast<int>(type)));
}

std::shared_ptr<const Mesh> PrimitiveMeshes::Get(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, kNames.size()> built;
    auto& mesh = built.at(static_cast<std::size_t>(type));
    if (!mesh) mesh = std::make_shared<const Mesh>(Build(type));
    return mesh;
}

std::optional<PrimitiveType> PrimitiveMeshes::FromName(std::string_view name) {
    for (const auto& entry : kNames)
        if (entry.name == name) return entry.type;
    return std::nullopt;
}

}  // namespace engine
