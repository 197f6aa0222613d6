#include "engine/packages/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Enough samples that the measured length of a quarter circle is within a fraction of a percent.
constexpr std::size_t SAMPLES_PER_SEGMENT = 16;
// Coincident points would give a zero knot interval; a tiny one keeps the formula finite.
constexpr float MIN_KNOT_INTERVAL = 1e-4f;

float KnotInterval(const Vector3& a, const Vector3& b) {
    return Mathf::Max(std::sqrt(Vector3::Distance(a, b)), MIN_KNOT_INTERVAL);
}

Vector3 Blend(const Vector3& a, float ta, const Vector3& b, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

}  // namespace

SplineCurve::SplineCurve(std::vector<Vector3> points, bool closed) : m_points(std::move(points)), m_closed(closed) {
    const std::size_t n = m_points.size();
    m_segmentCount = n < 2 ? 0 : (closed ? n : n - 1);
    if (m_segmentCount == 0) return;
    m_cumulative.reserve(m_segmentCount * SAMPLES_PER_SEGMENT + 1);
    m_cumulative.push_back(0.0f);
    for (std::size_t s = 0; s < m_segmentCount; ++s) {
        Vector3 previous = Evaluate(s, 0.0f);
        for (std::size_t k = 1; k <= SAMPLES_PER_SEGMENT; ++k) {
            const Vector3 next = Evaluate(s, static_cast<float>(k) / SAMPLES_PER_SEGMENT);
            m_cumulative.push_back(m_cumulative.back() + Vector3::Distance(previous, next));
            previous = next;
        }
    }
}

const Vector3& SplineCurve::PointWrapped(long index) const {
    const long n = static_cast<long>(m_points.size());
    return m_points[static_cast<std::size_t>(((index % n) + n) % n)];
}

Vector3 SplineCurve::Evaluate(std::size_t segment, float t) const {
    if (m_points.empty()) return Vector3::zero();
    if (m_segmentCount == 0) return m_points.front();
    segment = std::min(segment, m_segmentCount - 1);
    t = Mathf::Clamp01(t);
    const long i = static_cast<long>(segment);
    const long last = static_cast<long>(m_points.size()) - 1;
    const Vector3& p1 = PointWrapped(i);
    const Vector3& p2 = PointWrapped(i + 1);
    // Open ends get a mirrored neighbour so the curve leaves the first point and reaches the last
    // one heading straight at its neighbour.
    const Vector3 p0 = (!m_closed && i == 0) ? p1 * 2.0f - p2 : PointWrapped(i - 1);
    const Vector3 p3 = (!m_closed && i + 1 == last) ? p2 * 2.0f - p1 : PointWrapped(i + 2);

    // Barry-Goldman evaluation with knots spaced by the square root of the chord lengths.
    const float t0 = 0.0f;
    const float t1 = t0 + KnotInterval(p0, p1);
    const float t2 = t1 + KnotInterval(p1, p2);
    const float t3 = t2 + KnotInterval(p2, p3);
    const float u = Mathf::LerpUnclamped(t1, t2, t);
    const Vector3 a1 = Blend(p0, t0, p1, t1, u);
    const Vector3 a2 = Blend(p1, t1, p2, t2, u);
    const Vector3 a3 = Blend(p2, t2, p3, t3, u);
    const Vector3 b1 = Blend(a1, t0, a2, t2, u);
    const Vector3 b2 = Blend(a2, t1, a3, t3, u);
    return Blend(b1, t1, b2, t2, u);
}

std::size_t SplineCurve::SampleAtDistance(float distance) const {
    // Index of the last sample at or before `distance`, never the final sample itself.
    const auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), distance);
    const std::size_t after = static_cast<std::size_t>(it - m_cumulative.begin());
    return std::clamp<std::size_t>(after == 0 ? 0 : after - 1, 0, m_cumulative.size() - 2);
}

Vector3 SplineCurve::PointAtDistance(float distance) const {
    if (m_segmentCount == 0) return m_points.empty() ? Vector3::zero() : m_points.front();
    distance = Mathf::Clamp(distance, 0.0f, length());
    const std::size_t sample = SampleAtDistance(distance);
    const float from = m_cumulative[sample];
    const float span = m_cumulative[sample + 1] - from;
    const float within = span > 0.0f ? (distance - from) / span : 0.0f;
    const std::size_t segment = sample / SAMPLES_PER_SEGMENT;
    const float t = (static_cast<float>(sample % SAMPLES_PER_SEGMENT) + within) / SAMPLES_PER_SEGMENT;
    return Evaluate(segment, t);
}

float SplineCurve::DistanceOfPoint(std::size_t index) const {
    if (m_segmentCount == 0) return 0.0f;
    return m_cumulative[std::min(index, m_segmentCount) * SAMPLES_PER_SEGMENT];
}

std::size_t SplineCurve::SegmentAtDistance(float distance) const {
    if (m_segmentCount == 0) return 0;
    return SampleAtDistance(Mathf::Clamp(distance, 0.0f, length())) / SAMPLES_PER_SEGMENT;
}

float SplineCurve::ClosestDistance(const Vector3& position) const {
    if (m_segmentCount == 0) return 0.0f;
    // Nearest sample first.
    std::size_t best = 0;
    float bestSqr = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < m_cumulative.size(); ++k) {
        const float sqr = (PointAtDistance(m_cumulative[k]) - position).sqrMagnitude();
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = k;
        }
    }
    // Golden-section search over the two sample spans beside it: the distance to a point is
    // unimodal that close to the minimum.
    float low = m_cumulative[best == 0 ? 0 : best - 1];
    float high = m_cumulative[std::min(best + 1, m_cumulative.size() - 1)];
    const auto gap = [&](float d) { return (PointAtDistance(d) - position).sqrMagnitude(); };
    constexpr float GOLDEN = 0.618034f;
    constexpr int SEARCH_STEPS = 40;
    for (int step = 0; step < SEARCH_STEPS && high - low > 1e-5f; ++step) {
        const float a = high - (high - low) * GOLDEN;
        const float b = low + (high - low) * GOLDEN;
        if (gap(a) < gap(b)) high = b;
        else low = a;
    }
    const float refined = (low + high) * 0.5f;
    return gap(refined) < bestSqr ? refined : m_cumulative[best];
}

}  // namespace engine
