#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/packages/spline/SplineCurve.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

class SplineControlPoint;

// A path whose control points are the SplineControlPoint objects below this object, in hierarchy
// order (depth first, siblings in order). A control point whose object, or an object between it
// and the path, is switched off is left out, so a level can drop a point by deactivating it.
// The points are read afresh on every query: moving or reordering them reshapes the path at once.
class SplinePath : public Component {
public:
    // A closed path also runs from the last control point back to the first.
    bool isClosed() const { return m_closed; }
    void SetClosed(bool closed) { m_closed = closed; }

    std::vector<SplineControlPoint*> ControlPoints() const;
    std::vector<Vector3> ControlPointPositions() const;
    // The curve through the control points as they stand now. It is rebuilt only when a point has
    // moved, come or gone since the last call; the reference holds until the next call.
    const SplineCurve& Curve() const;

    void Reflect(Fields& f) override;

private:
    bool m_closed = false;

    mutable SplineCurve m_curve;
};

}  // namespace engine
