/*
 * Evaluates a path of joined cubic Bezier curves. Neighbouring curves share a knot, so n curves
 * use 3n + 1 points, with knots at indices divisible by 3, a handle on either side and one mode
 * per knot. Editing goes through SetControlPoint and SetControlPointMode, which let EnforceMode
 * realign the opposite handle. Evaluation turns t into a curve and a local t, optionally weighted
 * by the length shares that CalculateDistribution measures. Points are stored in the object's
 * local space and converted only at the public calls.
 */
#include "framework/gameplay/splines/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/scene/Transform.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(Spline, "Spline");

using engine::Vector3;

namespace {
// Below this a spline is a point: rounding alone makes up its length.
constexpr float kMinLength = 1e-4f;
}  // namespace

void Spline::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_points", m_points);
    f("m_modes", m_modes);
    f("m_loop", m_loop);
    f("m_distributedEvaluation", m_distributedEvaluation);
    f("m_isInWorldSpace", m_isInWorldSpace);
    f("m_showDirection", m_showDirection);
    f("m_directionColour", m_directionColour);
    f("m_stepsPerCurve", m_stepsPerCurve);
    f("m_directionScale", m_directionScale);
    f("m_renderWhenNotSelected", m_renderWhenNotSelected);
}

// Points must exist before they are measured. The shares are a snapshot: after a change of shape
// they describe the old one until CalculateDistribution runs again.
void Spline::Awake() {
    InitSpline();
    CalculateDistribution();
}

void Spline::InitSpline() {
    if (m_points.empty()) Reset();
}

void Spline::Reset() {
    m_points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    m_modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}

// Modes of knots that remain are kept and new knots start as Free. No handle is realigned here, so
// the points stay exactly as given.
void Spline::SetPoints(std::vector<Vector3> points) {
    m_points = std::move(points);
    m_modes.resize(static_cast<std::size_t>(std::max(CurveCount() + 1, 0)), BezierControlPointMode::Free);
}

void Spline::SetLoop(bool loop) {
    // Set before SetControlPoint is called, which closes the path only when m_loop is already
    // true. Points and modes must not be empty at this stage.
    m_loop = loop;
    if (!loop) return;
    m_modes.back() = m_modes.front();
    // SetControlPoint takes world positions on a world-space spline, so hand it point 0 in that space.
    const Vector3 first = m_isInWorldSpace ? transform().TransformPoint(m_points[0]) : m_points[0];
    // Point 0 does not move; the call is made for its side effects, placing the last point on the
    // first and enforcing the shared knot's mode.
    SetControlPoint(0, first);
}

void Spline::SetControlPoint(int index, const Vector3& worldOrLocal) {
    const Vector3 point = m_isInWorldSpace ? transform().InverseTransformPoint(worldOrLocal) : worldOrLocal;
    const int count = ControlPointCount();
    auto at = [this](int i) -> Vector3& { return m_points[static_cast<std::size_t>(i)]; };
    // A knot carries its handles along, which keeps the shape around it: moving knot 3 by (0, 1,
    // 0) shifts points 2 and 4 by the same amount. A handle moves alone.
    if (index % 3 == 0) {
        const Vector3 delta = point - at(index);
        if (m_loop) {
            // The first and last point of a loop are the same knot, so its handles are point 1 and
            // point count - 2, and both ends have to be moved together.
            if (index == 0) {
                at(1) += delta;
                at(count - 2) += delta;
                at(count - 1) = point;
            } else if (index == count - 1) {
                at(0) = point;
                at(1) += delta;
                at(index - 1) += delta;
            } else {
                at(index - 1) += delta;
                at(index + 1) += delta;
            }
        } else {
            if (index > 0) at(index - 1) += delta;
            if (index + 1 < count) at(index + 1) += delta;
        }
    }
    // Written after the delta has been taken from the old position; the other way round the delta
    // would be zero and the handles would stay behind.
    at(index) = point;
    EnforceMode(index);
}

// A knot and its two handles share one mode: indices 2, 3 and 4 all give 1. An index outside the
// points' modes throws through at().
Spline::BezierControlPointMode Spline::GetControlPointMode(int index) const {
    return m_modes.at(static_cast<std::size_t>((index + 1) / 3));
}

void Spline::SetControlPointMode(int index, BezierControlPointMode mode) {
    const std::size_t modeIndex = static_cast<std::size_t>((index + 1) / 3);
    m_modes.at(modeIndex) = mode;
    // The two ends of a loop are one knot, so their modes are kept equal.
    if (m_loop) {
        if (modeIndex == 0) {
            m_modes.back() = mode;
        } else if (modeIndex == m_modes.size() - 1) {
            m_modes.front() = mode;
        }
    }
    EnforceMode(index);
}

// Keeps the handle on the side of index and moves the one opposite; for the knot itself the handle
// before it is kept. The ends of an open spline have only one handle, so there is nothing to
// align.
void Spline::EnforceMode(int index) {
    const int modeIndex = (index + 1) / 3;
    const BezierControlPointMode mode = m_modes.at(static_cast<std::size_t>(modeIndex));
    const int lastMode = static_cast<int>(m_modes.size()) - 1;
    if (mode == BezierControlPointMode::Free || (!m_loop && (modeIndex == 0 || modeIndex == lastMode))) return;

    const int count = ControlPointCount();
    const int middle = modeIndex * 3;
    int fixedIndex = 0;
    int enforcedIndex = 0;
    if (index <= middle) {
        fixedIndex = middle - 1;
        // Wrapping goes past the duplicate end point: in a loop of 7 points the handle before knot
        // 0 is point 5, and the handle after knot 6 is point 1.
        if (fixedIndex < 0) fixedIndex = count - 2;
        enforcedIndex = middle + 1;
        if (enforcedIndex >= count) enforcedIndex = 1;
    } else {
        fixedIndex = middle + 1;
        if (fixedIndex >= count) fixedIndex = 1;
        enforcedIndex = middle - 1;
        if (enforcedIndex < 0) enforcedIndex = count - 2;
    }
    const Vector3 knot = m_points[static_cast<std::size_t>(middle)];
    Vector3& enforced = m_points[static_cast<std::size_t>(enforcedIndex)];
    Vector3 tangent = knot - m_points[static_cast<std::size_t>(fixedIndex)];
    // Aligned keeps the moved handle's own distance, while the plain tangent mirrors the fixed
    // one. With the knot at x = 4, the fixed handle at 3 and the other at 6, Aligned leaves it at
    // 6 and mirroring puts it at 5.
    if (mode == BezierControlPointMode::Aligned) tangent = tangent.normalized() * Vector3::Distance(knot, enforced);
    enforced = knot + tangent;
}

void Spline::AddPointAtIndex(int point) {
    // The curve to split ends at knot 3 * point, which has to exist.
    if (point <= 0 || 3 * point >= ControlPointCount()) return;
    const Vector3 centre =
        (m_points[static_cast<std::size_t>(3 * (point - 1))] + m_points[static_cast<std::size_t>(3 * point)]) * 0.5f;
    const Vector3 inserted[] = {centre - Vector3::right(), centre, centre + Vector3::right()};
    // Inserting before the old curve's second handle leaves both old handles with their own knots.
    // For knots at x = 1 and 4 the new points are 1.5, 2.5 and 3.5.
    m_points.insert(m_points.begin() + (3 * point - 1), std::begin(inserted), std::end(inserted));
    m_modes.push_back(m_modes.back());
    EnforceMode(ControlPointCount() - 4);
    if (m_loop) {
        m_points.back() = m_points.front();
        m_modes.back() = m_modes.front();
        EnforceMode(0);
    }
}

Vector3 Spline::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    t = engine::Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

Vector3 Spline::GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, float t) {
    return (p1 - p0) * (2.0f * (1.0f - t)) + (p2 - p1) * (2.0f * t);
}

// Points 1, 2, 3 and 4 on the x axis give 2.5 at t = 0.5, from weights of 1/8, 3/8, 3/8 and 1/8.
Vector3 Spline::GetPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    t = engine::Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vector3 Spline::GetFirstDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                   float t) {
    t = engine::Mathf::Clamp01(t);
    const float u = 1.0f - t;
    return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
}

// Gives each curve a part of t that matches its length. With shares 0.25 and 0.75, t = 0.5 lies a
// third of the way into the second curve, giving 0.5 + 0.5 / 3, about 0.667. Speed inside a curve
// still varies with its handles. Curves without a stored share count as equal parts.
float Spline::DistributedToUniform(float t) const {
    const int curves = CurveCount();
    const float curveSpan = 1.0f / static_cast<float>(curves);
    float before = 0.0f;
    for (int i = 0; i < curves; ++i) {
        const float share = i < static_cast<int>(m_segmentDistribution.size())
                                ? m_segmentDistribution[static_cast<std::size_t>(i)]
                                : curveSpan;
        if (before + share >= t) {
            // A curve of no length has a share of 0 and is entered at its start instead of
            // dividing by zero.
            const float within = share > 0.0f ? (t - before) / share : 0.0f;
            return static_cast<float>(i) * curveSpan + curveSpan * within;
        }
        before += share;
    }
    // The shares are separate estimates and may add up to a little under 1: t past their sum
    // belongs to the end of the last curve.
    return 1.0f;
}

void Spline::Locate(float t, int& curve, float& local) const {
    const int curves = CurveCount();
    t = engine::Mathf::Clamp01(t);
    const float scaled = t * static_cast<float>(curves);
    curve = static_cast<int>(std::floor(scaled));
    local = scaled - static_cast<float>(curve);
    // At t = 1 the floor yields one curve too many, so the end is expressed as local 1 on the last
    // curve. With two curves, t = 0.75 gives curve 1 and local 0.5.
    if (curve >= curves) {
        curve = curves - 1;
        local = 1.0f;
    }
}

// The result is in local space and needs at least one curve. From t = 1 on, the last point is
// taken directly, whatever the shares add up to.
Vector3 Spline::GetPointInternal(float t, bool distributedEvaluation) const {
    int curve = CurveCount() - 1;
    float local = 1.0f;
    if (t < 1.0f) Locate(distributedEvaluation ? DistributedToUniform(t) : t, curve, local);
    const std::size_t first = static_cast<std::size_t>(curve) * 3;
    return GetPoint(m_points[first], m_points[first + 1], m_points[first + 2], m_points[first + 3], local);
}

Vector3 Spline::GetPoint(float t) const {
    const Vector3 local = GetPointInternal(t, m_distributedEvaluation);
    return m_isInWorldSpace ? transform().TransformPoint(local) : local;
}

Vector3 Spline::GetWorldPoint(float t) const {
    return transform().TransformPoint(GetPointInternal(t, m_distributedEvaluation));
}

// The length is relative to the single curve's own t, not to the whole spline's; callers that want
// only a direction normalize it.
Vector3 Spline::GetVelocity(float t) const {
    int curve = CurveCount() - 1;
    float local = 1.0f;
    if (t < 1.0f) Locate(t, curve, local);
    const std::size_t first = static_cast<std::size_t>(curve) * 3;
    const Vector3 derivative =
        GetFirstDerivative(m_points[first], m_points[first + 1], m_points[first + 2], m_points[first + 3], local);
    // A derivative is a direction: only the object's rotation and scale apply to it.
    return m_isInWorldSpace ? transform().TransformVector(derivative) : derivative;
}

// Limits sampling to between 5 and 1000 steps: 100 gives 0.01, while 3 would give 0.333 and is cut
// to 0.2.
float Spline::AccuracyToStepSize(int accuracy) {
    if (accuracy <= 0) return 0.2f;
    return std::clamp(1.0f / static_cast<float>(accuracy), 0.001f, 0.2f);
}

// Adds up straight chords in local space, so the object's scale is not included. The ends may come
// in either order and are cut to 0..1.
float Spline::GetLengthApproximately(float startNormalizedT, float endNormalizedT, int accuracy) const {
    const float start = std::max(std::min(startNormalizedT, endNormalizedT), 0.0f);
    const float end = std::min(std::max(startNormalizedT, endNormalizedT), 1.0f);
    if (end <= start) return 0.0f;
    const float step = (end - start) * AccuracyToStepSize(accuracy);
    float length = 0.0f;
    // Sampling ignores the shares, because CalculateDistribution has just zeroed them and is using
    // these lengths to fill them.
    Vector3 previous = GetPointInternal(start, false);
    for (float t = start + step; t < end; t += step) {
        const Vector3 next = GetPointInternal(t, false);
        length += Vector3::Distance(previous, next);
        previous = next;
    }
    // The last chord reaches exactly to the end, whatever part of a step the loop left over.
    return length + Vector3::Distance(previous, GetPointInternal(end, false));
}

void Spline::CalculateDistribution() {
    const int curves = CurveCount();
    m_segmentDistribution.assign(static_cast<std::size_t>(std::max(curves, 0)), 0.0f);
    if (curves <= 0) return;
    const float total = GetLengthApproximately(0.0f, 1.0f, 100);
    const float span = 1.0f / static_cast<float>(curves);
    for (int i = 0; i < curves; ++i) {
        // A spline of coincident points has no length to share: each curve gets an equal part.
        m_segmentDistribution[static_cast<std::size_t>(i)] =
            total > kMinLength
                ? GetLengthApproximately(static_cast<float>(i) * span, static_cast<float>(i + 1) * span, 100) / total
                : span;
    }
}

// Tests evenly spaced samples without refining between them, so a higher accuracy means a closer
// result. The position must be in the space GetPoint returns, which is local unless
// m_isInWorldSpace is set. normalizedT stays -1 when no sample has a finite distance.
Vector3 Spline::FindClosestPoint(const Vector3& worldPos, float& normalizedT, int accuracy) const {
    normalizedT = -1.0f;
    float best = std::numeric_limits<float>::infinity();
    Vector3 closest = Vector3::zero();
    const float step = AccuracyToStepSize(accuracy);
    for (int i = 0;; ++i) {
        // Counting steps keeps float drift from adding or losing a sample.
        const float t = static_cast<float>(i) * step;
        if (t >= 1.0f) break;
        const Vector3 p = GetPoint(t);
        const float distance = (worldPos - p).sqrMagnitude();
        // Squared distances rank the same as real ones, and the strict comparison keeps the lowest
        // t on a tie.
        if (distance < best) {
            best = distance;
            closest = p;
            normalizedT = t;
        }
    }
    return closest;
}

}  // namespace PXGameplay
