#pragma once

#include <memory>

#include "engine/assets/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

// The mesh a MeshRenderer on the same object draws: a shared asset ("Primitives/Cube") or a mesh
// of this filter's own that code rebuilds (a vision cone).
class MeshFilter : public Component {
public:
    // The mesh drawn, shared or own; may be empty.
    const std::shared_ptr<const Mesh>& sharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

    // This filter's own mesh, editable. The first call copies the shared mesh (or starts an empty
    // one), so editing it never changes the asset other objects draw.
    Mesh& mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);

    void Reflect(Fields& f) override {
        Component::Reflect(f);
        f("m_Mesh", m_Mesh);
    }

private:
    std::shared_ptr<const Mesh> m_Mesh;
    std::shared_ptr<Mesh> m_ownMesh;
};

}  // namespace engine
