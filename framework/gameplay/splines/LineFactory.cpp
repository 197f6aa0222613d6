/*
 * Supplies a drawer's line: a copied template comes back as it is, with the style's material and
 * width curve unused, while a line built here takes the width curve and any material given.
 */
#include "framework/gameplay/splines/LineFactory.h"

#include "engine/assets/Instantiate.h"

namespace PXGameplay {

engine::LineRenderer* MakeLine(engine::GameObject& owner, const LineStyle& style) {
    if (style.lineTemplate != nullptr) {
        engine::GameObject* copy = engine::Instantiate(*style.lineTemplate, &owner.transform());
        return copy->GetComponent<engine::LineRenderer>();
    }
    engine::GameObject* child = engine::GameObject::Create("LineRender", &owner.transform());
    auto* line = child->AddComponent<engine::LineRenderer>();
    if (style.material) line->SetSharedMaterial(style.material);
    line->SetWidthCurve(style.widthCurve);
    return line;
}

}  // namespace PXGameplay
