/*
 * Moves an object along a spline by keeping a single distance along the curve and turning it into
 * a position. Each frame Update hands the frame time to Move, which advances the distance, wraps
 * or reflects it at the ends and writes the transform. m_placed tells whether the distance is set
 * for this spline; while it is not, Move starts from the curve point closest to the object.
 */
#include "engine/packages/spline/SplineController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/packages/spline/SplinePath.h"
#include "engine/scene/Transform.h"

ENGINE_ENUM_NAMES(engine::SplineClampMode, {"Loop", engine::SplineClampMode::Loop},
                  {"PingPong", engine::SplineClampMode::PingPong});
ENGINE_ENUM_NAMES(engine::SplineDirection, {"Forward", engine::SplineDirection::Forward},
                  {"Backward", engine::SplineDirection::Backward});

namespace engine {

ENGINE_REGISTER_COMPONENT(SplineController, "SplineController");

void SplineController::SetSpline(SplinePath* spline) {
    // Setting the same spline again keeps the progress; a different one makes the next Move look
    // for the closest point and go forward.
    if (m_spline.Get() == spline) return;
    m_spline.Reset(spline);
    m_placed = false;
    m_direction = SplineDirection::Forward;
}

float SplineController::percent() const {
    const SplinePath* path = m_spline.Get();
    const float length = path ? path->Curve().length() : 0.0f;
    return length > 0.0f ? Mathf::Clamp01(m_distance / length) : 0.0f;
}

void SplineController::SetPercent(float percent) {
    const SplinePath* path = m_spline.Get();
    if (!path) return;
    m_distance = Mathf::Clamp01(percent) * path->Curve().length();
    // Keeps the next Move from replacing this distance with the closest point. The object itself
    // does not move until then.
    m_placed = true;
}

std::size_t SplineController::currentSegment() const {
    const SplinePath* path = m_spline.Get();
    return path ? path->Curve().SegmentAtDistance(m_distance) : 0;
}

void SplineController::Move(float deltaTime) {
    const SplinePath* path = m_spline.Get();
    if (!m_playing || !path) return;
    const SplineCurve& curve = path->Curve();
    if (curve.segmentCount() == 0) return;
    const float length = curve.length();
    if (!m_placed) {
        m_distance = curve.ClosestDistance(transform().position());
        m_placed = true;
    }
    const float step = m_followSpeed * deltaTime;
    // A curve can have segments and still no length, which leaves nothing to wrap by.
    if (length <= 0.0f) {
        m_distance = 0.0f;
    } else if (m_clampMode == SplineClampMode::Loop) {
        const float signedStep = m_direction == SplineDirection::Forward ? step : -step;
        // On a length of 10, a step of 3 forward from 9 wraps to 2, and backward from 1 to 8.
        m_distance = Mathf::Repeat(m_distance + signedStep, length);
    } else {
        // Unfold the back-and-forth into a line of period 2 * length: going out covers the first
        // half, coming back the second. Any step size then folds back in one go.
        const float unfolded = m_direction == SplineDirection::Forward ? m_distance : 2.0f * length - m_distance;
        // On a length of 10, a step of 5 forward from 8 gives 13, which folds to 7 going backward.
        // The next step unfolds 7 to 13, reaches 18 and folds to 2, still backward.
        const float folded = Mathf::Repeat(unfolded + step, 2.0f * length);
        m_direction = folded <= length ? SplineDirection::Forward : SplineDirection::Backward;
        m_distance = folded <= length ? folded : 2.0f * length - folded;
    }
    // Leave a resting object untouched so that physics and renderers see no change to resync.
    const Vector3 onPath = curve.PointAtDistance(m_distance);
    if (onPath != transform().position()) transform().SetPosition(onPath);
}

void SplineController::Update() { Move(Time::deltaTime()); }

// The distance and m_placed are not listed, so the reflected fields carry the direction but not
// the progress.
void SplineController::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("m_spline", m_spline);
    f("m_followSpeed", m_followSpeed);
    f("m_clampMode", m_clampMode);
    f("m_direction", m_direction);
    f("m_playing", m_playing);
}

}  // namespace engine
