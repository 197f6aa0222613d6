#pragma once

#include <memory>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Mesh.h"

namespace engine {

// Meshes that code builds (a game's figures and props), found by their asset path such as
// "Meshes/Figure/Head" wherever content names a mesh, beside the built-in "Primitives/…".
class MeshLibrary {
public:
    using Builder = Mesh (*)();

    // For static registration; throws std::logic_error when the path is taken.
    static bool Register(std::string path, Builder build);
    // The mesh, built on first use and shared; empty for a path nobody registered.
    static std::shared_ptr<const Mesh> Find(const std::string& path);
};

}  // namespace engine

// Registers `BuildFunction` (Mesh()) under the asset path `Path`.
#define ENGINE_REGISTER_MESH(Path, BuildFunction)                                            \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(s_registeredMesh_, __LINE__) = \
        ::engine::MeshLibrary::Register(Path, BuildFunction)
