/*
 * Gathers the control points below a path's object and turns their positions into a cached
 * SplineCurve. Curve() runs ControlPointPositions() and ControlPoints() on every call, so the
 * hierarchy is walked even when the cached curve is kept.
 */
#include "engine/packages/spline/SplinePath.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/packages/spline/SplineControlPoint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SplinePath, "SplinePath");

namespace {

// The path's own activity does not matter: a path kept switched off still has its points.
void CollectActivePoints(const Transform& parent, std::vector<SplineControlPoint*>& out) {
    for (Transform* child : parent.children()) {
        GameObject& go = child->gameObject();
        // Skipping before the recursion drops the whole subtree, so an active point below a
        // switched-off object is left out too.
        if (!go.activeSelf()) continue;
        if (auto* point = go.GetComponent<SplineControlPoint>()) out.push_back(point);
        CollectActivePoints(*child, out);
    }
}

}  // namespace

std::vector<SplineControlPoint*> SplinePath::ControlPoints() const {
    std::vector<SplineControlPoint*> points;
    CollectActivePoints(transform(), points);
    return points;
}

std::vector<Vector3> SplinePath::ControlPointPositions() const {
    std::vector<Vector3> positions;
    for (const SplineControlPoint* point : ControlPoints()) positions.push_back(point->position());
    return positions;
}

const SplineCurve& SplinePath::Curve() const {
    std::vector<Vector3> positions = ControlPointPositions();
    // Building a curve samples every segment to measure its length, so an unchanged path keeps the
    // old one.
    if (positions != m_curve.points() || m_closed != m_curve.closed())
        m_curve = SplineCurve(std::move(positions), m_closed);
    return m_curve;
}

void SplinePath::Reflect(Fields& f) {
    Component::Reflect(f);
    f("m_closed", m_closed);
}

}  // namespace engine
