#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

// Something drawn with a list of materials, one per sub-mesh; drawn only while enabled and active.
class Renderer : public Behaviour {
public:
    // The assets as assigned, shared with every renderer that uses them.
    const std::vector<std::shared_ptr<const Material>>& sharedMaterials() const { return m_Materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials);
    // The first material, or empty.
    std::shared_ptr<const Material> sharedMaterial() const;
    // Replaces the first material (the whole list when it was empty).
    void SetSharedMaterial(std::shared_ptr<const Material> material);

    // This renderer's own copies of its materials, made on first use, so that changing a colour
    // here changes no other object. A renderer without materials gets one white material.
    const std::vector<std::shared_ptr<Material>>& materials();
    Material& material() { return *materials().front(); }
    void SetMaterials(std::vector<std::shared_ptr<const Material>> materials) {
        SetSharedMaterials(std::move(materials));
    }

    void Reflect(Fields& f) override {
        Behaviour::Reflect(f);
        f("m_Materials", m_Materials);
    }

private:
    std::vector<std::shared_ptr<const Material>> m_Materials;
    std::vector<std::shared_ptr<Material>> m_ownMaterials;
};

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
public:
    // The filter's mesh, or nothing without a filter or mesh.
    std::shared_ptr<const Mesh> mesh() const;
};

// A renderer that holds its own mesh: a character's body part, whose look can switch as a whole
// (materials and mesh) without touching the rest of the object.
class SkinnedMeshRenderer : public Renderer {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { m_Mesh = std::move(mesh); }

    void Reflect(Fields& f) override {
        Renderer::Reflect(f);
        f("m_Mesh", m_Mesh);
    }

private:
    std::shared_ptr<const Mesh> m_Mesh;
};

}  // namespace engine
