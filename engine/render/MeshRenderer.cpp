/*
 * Manages a renderer's materials in two forms: shared assets, and private copies made once code
 * asks to edit them. After materials() both lists point at the same objects, so an edit to a copy
 * is seen through m_Materials too. Assigning shared materials drops the private list.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");
ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer, "SkinnedMeshRenderer");

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    m_Materials = std::move(materials);
    m_ownMaterials.clear();
}

std::shared_ptr<const Material> Renderer::sharedMaterial() const {
    return m_Materials.empty() ? nullptr : m_Materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    if (m_Materials.empty()) m_Materials.push_back(std::move(material));
    else m_Materials.front() = std::move(material);
    // Later slots keep their materials, but the next materials() call copies every slot again, so
    // references from an earlier call stop affecting this renderer.
    m_ownMaterials.clear();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    // Compares pointers slot by slot, which also notices a list replaced through Reflect. An empty
    // list never counts as own, so material() finds a first element.
    const bool stillOwn = m_ownMaterials.size() == m_Materials.size() && !m_ownMaterials.empty() &&
                          std::equal(m_ownMaterials.begin(), m_ownMaterials.end(), m_Materials.begin(),
                                     [](const auto& own, const auto& used) { return own == used; });
    if (stillOwn) return m_ownMaterials;
    if (m_Materials.empty()) m_Materials.push_back(nullptr);
    m_ownMaterials.clear();
    for (auto& used : m_Materials) {
        // An empty slot gets a default material, which is white.
        auto own = used ? std::make_shared<Material>(*used) : std::make_shared<Material>();
        used = own;
        m_ownMaterials.push_back(std::move(own));
    }
    return m_ownMaterials;
}

std::shared_ptr<const Mesh> MeshRenderer::mesh() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

}  // namespace engine
