/*
 * Runs one timed movement: Play or PlayBackwards set up the run through Begin, Update advances the
 * timer and has Apply pose the object, and the end either starts another loop or hands the
 * overshoot to the callback. The timer runs from m_initialTime to m_duration + m_initialTime, so
 * the phase shifts where the movement begins without changing how long it lasts. Spline movements
 * get their points and directions from a Spline.
 */
#include "framework/gameplay/splines/PatternMovement.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "framework/gameplay/splines/Pattern.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(PatternMovement, "PatternMovement");

using engine::Vector3;

// The moved transform is not among the fields; a target other than the component's own object
// comes from SetMovementTarget.
void PatternMovement::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_type", m_type);
    f("m_initial", m_initial);
    f("m_end", m_end);
    f("m_pingpong", m_pingpong);
    f("m_reversed", m_reversed);
    f("m_duration", m_duration);
    f("m_loops", m_loops);
    f("m_curve", m_curve);
    f("m_initialTime", m_initialTime);
    f("m_timeOffset", m_timeOffset);
    f("m_playAtStart", m_playAtStart);
    f("m_spline", m_spline);
    f("m_rotationDirectionVector", m_rotationDirectionVector);
    f("m_orientateToSplineDirection", m_orientateToSplineDirection);
    f("m_directionColour", m_directionColour);
}

// With a negative m_loops the end would never be reported and the pattern would stay on this
// movement.
void PatternMovement::Awake() {
    // A pattern on the same object decides when and how often this movement plays.
    if (GetComponent<Pattern>() != nullptr) {
        m_playAtStart = false;
        m_loops = 0;
        m_timeOffset = 0.0f;
        m_pingpong = false;
    }
}

void PatternMovement::Start() {
    if (m_playAtStart) Play(nullptr, m_timeOffset, 1.0f);
}

engine::Transform& PatternMovement::MovementTransform() const {
    engine::Transform* target = m_MovementTransform.Get();
    return target != nullptr ? *target : const_cast<engine::Transform&>(transform());
}

// A missing spline stops with an exception naming the object, since there is no position to fall
// back on.
const Spline& PatternMovement::RequireSpline() const {
    const Spline* spline = m_spline.Get();
    if (spline == nullptr) {
        throw std::logic_error("PatternMovement on \"" + gameObject().name() + "\" follows a spline but has none");
    }
    return *spline;
}

Vector3 PatternMovement::GetSplinePoint(float t) const { return RequireSpline().GetPoint(t); }

// Replaces any run in progress; its callback is dropped without being called.
void PatternMovement::Begin(Callback callback, float timeOffset, float speedMultiplier, bool reversed) {
    m_callback = std::move(callback);
    m_speedMultiplier = speedMultiplier;
    m_active = true;
    m_internalReversed = reversed;
    m_currentLoops = m_loops;
    m_timer = m_initialTime + timeOffset;
}

void PatternMovement::Play(Callback callback, float timeOffset, float speedMultiplier) {
    Begin(std::move(callback), timeOffset, speedMultiplier, m_reversed);
}

// Inverts the authored direction, so a movement with m_reversed set runs from m_initial to m_end
// here.
void PatternMovement::PlayBackwards(Callback callback, float timeOffset, float speedMultiplier) {
    Begin(std::move(callback), timeOffset, speedMultiplier, !m_reversed);
}

// The callback is not called, because Update returns early while inactive. A reset goes to
// m_initial, or to the spline's start, even for a reversed movement.
void PatternMovement::Stop(bool reset) {
    m_active = false;
    m_timer = m_initialTime;
    m_internalReversed = m_reversed;
    m_currentLoops = m_loops;
    if (!reset) return;
    engine::Transform& moved = MovementTransform();
    switch (m_type) {
        case TYPE::ROTATION: moved.SetLocalRotation(engine::Quaternion::Euler(m_initial)); break;
        case TYPE::SCALE: moved.SetLocalScale(m_initial); break;
        case TYPE::POSITION: moved.SetLocalPosition(m_initial); break;
        case TYPE::SPLINE:
            moved.SetLocalPosition(GetSplinePoint(0.0f));
            moved.SetLocalRotation(engine::Quaternion::identity());
            break;
        case TYPE::DELAY: break;
    }
}

void PatternMovement::Apply(float r) {
    engine::Transform& moved = MovementTransform();
    const Vector3& from = m_internalReversed ? m_end : m_initial;
    const Vector3& to = m_internalReversed ? m_initial : m_end;
    switch (m_type) {
        case TYPE::ROTATION:
            // Angles are interpolated, not quaternions, so turns beyond 360 degrees survive: from
            // 0 to 720 with a linear curve, r = 0.25 gives 180.
            moved.SetLocalRotation(engine::Quaternion::Euler(Vector3::Lerp(from, to, m_curve.Evaluate(r))));
            break;
        case TYPE::SCALE: moved.SetLocalScale(Vector3::Lerp(from, to, m_curve.Evaluate(r))); break;
        case TYPE::POSITION: moved.SetLocalPosition(Vector3::Lerp(from, to, m_curve.Evaluate(r))); break;
        case TYPE::SPLINE: {
            // Reversal mirrors the curve's input here, so the run retraces the forward one. The
            // value types swap their ends instead and keep the easing in its original order.
            const float s = m_curve.Evaluate(m_internalReversed ? 1.0f - r : r);
            moved.SetLocalPosition(GetSplinePoint(s));
            if (m_orientateToSplineDirection) {
                const Vector3 localDirection = GetSplineDirection(s);
                const engine::Transform* parent = moved.parent();
                const Vector3 direction = parent ? parent->TransformDirection(localDirection) : localDirection;
                // The position has to be set first, as the point to look at is measured from it,
                // in world space.
                moved.LookAt(moved.position() + direction, AxisOf(moved, m_rotationDirectionVector));
            }
            break;
        }
        case TYPE::DELAY: break;
    }
}

// The hold is tied to the frame number and so lapses by itself in the next frame.
void PatternMovement::HoldUntilNextFrame() { m_heldFrame = engine::Time::frameCount(); }

void PatternMovement::Update() {
    if (!m_active || m_heldFrame == engine::Time::frameCount()) return;
    const float duration = m_duration;
    const float phase = m_initialTime;
    if (m_timer < duration + phase) {
        m_timer += engine::Time::deltaTime() * m_speedMultiplier;
        float local = m_timer;
        // Wraps a phase-shifted run: with duration 2 and phase 0.5 the timer goes from 0.5 to 2.5,
        // and the fraction from 0.25 to 1, then from 0 back to 0.25.
        if (local > duration && phase > 0.0f) local -= duration;
        // A movement without duration jumps straight to its end.
        if (m_type != TYPE::DELAY) Apply(duration > 0.0f ? std::min(local / duration, 1.0f) : 1.0f);
    }
    if (m_timer < duration + phase) return;
    // Loops are extra runs: m_loops = 2 plays the movement three times.
    if (m_currentLoops != 0) {
        // Negative loop counts repeat forever, so only positive ones count down.
        if (m_currentLoops > 0) --m_currentLoops;
        // Keeps the overshoot: with duration 2 and phase 0.5, a timer of 2.6 restarts at 0.6
        // instead of 0.5.
        m_timer = m_timer - (duration + phase) + phase;
        if (m_pingpong) m_internalReversed = !m_internalReversed;
        return;
    }
    // Cleared before the callback runs; clearing it afterwards would cancel a restart made from
    // inside it.
    m_active = false;
    // The callback may start this movement again, which replaces m_callback while it runs.
    Callback finished = std::move(m_callback);
    m_callback = nullptr;
    if (finished) finished(m_timer - (duration + phase));
}

}  // namespace PXGameplay
