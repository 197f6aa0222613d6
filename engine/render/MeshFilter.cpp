/*
 * Draws a shared mesh until code asks to edit it, then switches to a private copy.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter, "MeshFilter");

void MeshFilter::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    m_Mesh = std::move(mesh);
    m_ownMesh.reset();
}

Mesh& MeshFilter::mesh() {
    // A mesh that reached m_Mesh another way, such as through Reflect, no longer matches the own
    // one and is copied afresh.
    if (!m_ownMesh || m_ownMesh != m_Mesh) {
        m_ownMesh = m_Mesh ? std::make_shared<Mesh>(*m_Mesh) : std::make_shared<Mesh>();
        m_Mesh = m_ownMesh;
    }
    return *m_ownMesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    m_ownMesh = std::move(mesh);
    m_Mesh = m_ownMesh;
}

}  // namespace engine
