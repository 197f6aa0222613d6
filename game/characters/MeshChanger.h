#pragma once

#include <memory>

#include "engine/scene/Ref.h"

namespace engine {
class Fields;
class Material;
class MeshRenderer;
}  // namespace engine

// One body part of a prisoner and its two looks: faded while waiting, normal once freed.
struct MeshChanger {
    engine::Ref<engine::MeshRenderer> skinnedMeshRenderer;
    std::shared_ptr<const engine::Material> m_normalMaterial;
    std::shared_ptr<const engine::Material> m_fadedMaterial;

    void SwapToNormal() const;
    void SwapToFade() const;

    void Reflect(engine::Fields& f);
};
