#pragma once

#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Fields.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace PXGameplay {

// Draws each position movement of its object as a straight line from its start to its end.
class PatternDrawer : public engine::Behaviour {
public:
    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::GameObject> m_lineTemplate;
    std::shared_ptr<const engine::Material> m_lineMat;
    engine::AnimationCurve m_lineCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.1f);
};

}  // namespace PXGameplay
