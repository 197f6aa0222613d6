#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// The built-in shapes, sized like the usual engine primitives: a unit cube, a sphere of diameter 1,
// a capsule and a cylinder 2 high and 1 across (along y), a 10×10 plane facing up, a unit quad in
// the x–y plane facing −z. All centred on the origin.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Content names them "Primitives/Cube", "Primitives/Sphere", … wherever a mesh asset is expected.
class PrimitiveMeshes {
public:
    // Shared, built once per process.
    static std::shared_ptr<const Mesh> Get(PrimitiveType type);
    static Mesh Build(PrimitiveType type);
    // "Cube" → PrimitiveType::Cube; empty for anything else.
    static std::optional<PrimitiveType> FromName(std::string_view name);
};

}  // namespace engine
