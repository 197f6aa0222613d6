/*
 * Makes the six basic meshes with MeshBuilder and serves them to whatever loads a mesh by path. A
 * load enters through the loader registered during static initialisation, which turns the name
 * after the prefix into a PrimitiveType with FromName and hands back the mesh cached by Get. Get
 * calls Build the first time a type is asked for, and Build picks the function for that shape.
 * Paths without the prefix are looked up in MeshLibrary instead.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

namespace {

constexpr int kSegments = 24;        // around the y axis
constexpr int kSphereRings = 16;     // pole to pole
constexpr int kCapsuleCapRings = 8;  // pole to equator, per end
constexpr int kPlaneCells = 10;
constexpr std::string_view kPrefix = "Primitives/";

struct NamedPrimitive {
    std::string_view name;
    PrimitiveType type;
};
// FromName searches by name, so the order here is free. Get sizes its cache from this table,
// though, so a new enumerator needs an entry here as well as a case in Build.
constexpr std::array<NamedPrimitive, 6> kNames{{{"Sphere", PrimitiveType::Sphere},
                                                {"Capsule", PrimitiveType::Capsule},
                                                {"Cylinder", PrimitiveType::Cylinder},
                                                {"Cube", PrimitiveType::Cube},
                                                {"Plane", PrimitiveType::Plane},
                                                {"Quad", PrimitiveType::Quad}}};

Mesh Sphere() {
    MeshBuilder b;
    b.Sphere(kSegments, kSphereRings);
    return b.Finish("Sphere");
}

Mesh Capsule() {
    MeshBuilder b;
    b.Capsule(kSegments, kCapsuleCapRings);
    return b.Finish("Capsule");
}

Mesh Cylinder() {
    MeshBuilder b;
    b.Cylinder(kSegments);
    return b.Finish("Cylinder");
}

Mesh Cube() {
    MeshBuilder b;
    b.Cube();
    return b.Finish("Cube");
}

Mesh Plane() {
    MeshBuilder b;
    const int side = kPlaneCells + 1;
    // Vertices go in row by row along z, because the cells below find vertex (x, z) at index z *
    // side + x. For x = 2, z = 1 that gives the quad 13, 24, 25, 14.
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

// Names match exactly: "Primitives/Cube" leaves "Cube", while "Primitives/cube" throws. A name
// that is not found ends in an AssetError on both branches, never in a null mesh.
const bool s_loaderRegistered = Assets::RegisterLoader<Mesh>([](const std::string& path) {
    if (!path.starts_with(kPrefix)) {
        if (auto built = MeshLibrary::Find(path)) return built;
        throw AssetError("mesh \"" + path + "\": neither a built-in mesh (Primitives/Cube, …) nor one the game builds");
    }
    const auto type = PrimitiveMeshes::FromName(std::string_view(path).substr(kPrefix.size()));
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

// The enum value is the cache index, and at() throws std::out_of_range for a value beyond the
// table before Build is reached. Callers share one const mesh per type.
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
