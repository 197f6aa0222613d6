#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

// GPU copies of meshes. A mesh is uploaded the first time it is drawn and again only when its
// version has moved on (code-built meshes such as vision cones); shared primitives upload once.
class GlMeshCache {
public:
    struct Buffers {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const Buffers& Get(const std::shared_ptr<const Mesh>& mesh);
    // Points the bound mesh's vertex array at the instances (engine::PackInstances' layout)
    // starting at `firstInstance` of `instanceBuffer`.
    static void PointAtInstances(GLuint instanceBuffer, std::size_t firstInstance);
    // Frees the copies of meshes that no longer exist.
    void ReleaseUnused();

private:
    struct Entry {
        Buffers buffers;
        std::weak_ptr<const Mesh> mesh;  // tells a new mesh at a reused address from the old one
        std::uint64_t version = 0;
    };
    void Upload(Entry& entry, const Mesh& mesh);

    std::unordered_map<const Mesh*, Entry> m_entries;
    std::vector<float> m_interleaved;  // reused upload staging
};

}  // namespace engine::gl
