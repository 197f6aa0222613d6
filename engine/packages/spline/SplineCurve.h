#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

// A smooth path through control points: a centripetal Catmull-Rom curve (it passes through every
// point and, unlike the uniform kind, never loops or overshoots between close points), measured by
// arc length so that movers can travel it at a speed in metres per second.
//
// An open curve runs from the first point to the last; a closed one also joins the last point back
// to the first. Distances are metres along the curve from the first point.
class SplineCurve {
public:
    SplineCurve() = default;
    SplineCurve(std::vector<Vector3> points, bool closed);

    std::size_t pointCount() const { return m_points.size(); }
    const std::vector<Vector3>& points() const { return m_points; }
    bool closed() const { return m_closed; }
    // Pieces between consecutive points: none for fewer than two points.
    std::size_t segmentCount() const { return m_segmentCount; }
    float length() const { return m_cumulative.empty() ? 0.0f : m_cumulative.back(); }

    // The curve within segment `segment` (from point `segment` to the next) at parameter 0..1.
    Vector3 Evaluate(std::size_t segment, float t) const;
    // The point `distance` metres along the curve, clamped to its ends.
    Vector3 PointAtDistance(float distance) const;
    // The distance along the curve at which control point `index` lies.
    float DistanceOfPoint(std::size_t index) const;
    // The segment that holds the point `distance` metres along (the last one at the very end).
    std::size_t SegmentAtDistance(float distance) const;
    // The distance along the curve of the curve point nearest to `position`.
    float ClosestDistance(const Vector3& position) const;

private:
    const Vector3& PointWrapped(long index) const;
    std::size_t SampleAtDistance(float distance) const;

    std::vector<Vector3> m_points;
    bool m_closed = false;
    std::size_t m_segmentCount = 0;
    // Arc length at each sample: segmentCount * SAMPLES_PER_SEGMENT + 1 entries.
    std::vector<float> m_cumulative;
};

}  // namespace engine
