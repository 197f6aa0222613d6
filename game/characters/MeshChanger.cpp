/*
 * Puts one of two shared materials on a body part's renderer; both swaps go through the same
 * checked lookup, so an empty renderer reference raises a logic_error instead of leaving the part
 * silently in its old look.
 */
#include "game/characters/MeshChanger.h"

#include <stdexcept>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {

engine::MeshRenderer& Renderer(const MeshChanger& part) {
    engine::MeshRenderer* renderer = part.skinnedMeshRenderer.Get();
    if (!renderer) throw std::logic_error("a prisoner's body part has no renderer (skinnedMeshRenderer)");
    return *renderer;
}

}  // namespace

void MeshChanger::SwapToNormal() const { Renderer(*this).SetSharedMaterial(m_normalMaterial); }

void MeshChanger::SwapToFade() const { Renderer(*this).SetSharedMaterial(m_fadedMaterial); }

void MeshChanger::Reflect(engine::Fields& f) {
    f("skinnedMeshRenderer", skinnedMeshRenderer);
    f("m_normalMaterial", m_normalMaterial);
    f("m_fadedMaterial", m_fadedMaterial);
}
