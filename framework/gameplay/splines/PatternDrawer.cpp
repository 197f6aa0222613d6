/*
 * Draws fixed guide lines once, in Start, for the object's position movements; other types are
 * passed over. A parent that moves afterwards does not take its line along.
 */
#include "framework/gameplay/splines/PatternDrawer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "framework/gameplay/splines/LineFactory.h"
#include "framework/gameplay/splines/PatternMovement.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(PatternDrawer, "PatternDrawer");

void PatternDrawer::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_lineTemplate", m_lineTemplate);
    f("m_lineMat", m_lineMat);
    f("m_lineCurve", m_lineCurve);
}

void PatternDrawer::Start() {
    for (PatternMovement* movement : GetComponents<PatternMovement>()) {
        if (movement->PatternType() != PatternMovement::TYPE::POSITION) continue;
        engine::LineRenderer* line = MakeLine(gameObject(), LineStyle{m_lineTemplate.Get(), m_lineMat, m_lineCurve});
        // A template copy may have no line; that movement then goes undrawn and the others still
        // get theirs.
        if (line == nullptr) continue;
        // The movement's values are local to the moved object's parent.
        const engine::Transform* space = movement->MovementTransform().parent();
        auto world = [space](const engine::Vector3& p) { return space ? space->TransformPoint(p) : p; };
        // The points are converted to world space, so the line must not apply its owner's
        // transform as well.
        line->SetUseWorldSpace(true);
        line->SetPositions({world(movement->Initial()), world(movement->End())});
    }
}

}  // namespace PXGameplay
