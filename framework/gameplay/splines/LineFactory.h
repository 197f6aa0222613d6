#pragma once

#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace PXGameplay {

// How the spline and pattern drawers get a line to draw in.
struct LineStyle {
    const engine::GameObject* lineTemplate = nullptr;
    std::shared_ptr<const engine::Material> material;
    engine::AnimationCurve widthCurve;
};

// A copy of the template under owner (its line, or null when the copy has none), or, without a
// template, a new child "LineRender" with a line in the given material and width.
engine::LineRenderer* MakeLine(engine::GameObject& owner, const LineStyle& style);

}  // namespace PXGameplay
