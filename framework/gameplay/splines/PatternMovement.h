#pragma once

#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/gameplay/splines/DirectionVector.h"
#include "framework/gameplay/splines/Spline.h"

namespace PXGameplay {

// A timed movement of one object between two values (rotation, scale, local position) or along a
// spline, shaped by an easing curve, with extra loops, ping-pong and a phase offset. When it ends
// it reports how far its timer ran past the end, so that whatever comes next loses no time.
class PatternMovement : public engine::Behaviour {
public:
    enum class TYPE { DELAY = 0, ROTATION = 1, SCALE = 2, POSITION = 3, SPLINE = 4 };
    using Callback = std::function<void(float overshoot)>;

    void Play(Callback callback, float timeOffset = 0.0f, float speedMultiplier = 1.0f);
    void PlayBackwards(Callback callback, float timeOffset = 0.0f, float speedMultiplier = 1.0f);
    void Stop(bool reset = true);
    void Pause() { m_active = false; }
    // The time offset just given already includes this frame's time (a hand-over from a movement
    // that finished this frame): the movement takes no more time until the next frame.
    void HoldUntilNextFrame();
    void SetMovementTarget(engine::Transform* target) { m_MovementTransform.Reset(target); }
    void SetLoops(int loops) { m_loops = loops; }

    int Loops() const { return m_loops; }
    TYPE PatternType() const { return m_type; }
    TYPE GetPatternType() const { return m_type; }
    bool PlayAtStart() const { return m_playAtStart; }
    float Duration() const { return m_duration; }
    const engine::Vector3& Initial() const { return m_initial; }
    const engine::Vector3& End() const { return m_end; }
    const engine::Vector3& GetStart() const { return m_initial; }
    const engine::Vector3& GetEnd() const { return m_end; }
    // The object moved: the one set as target, else this component's own.
    engine::Transform& MovementTransform() const;
    bool active() const { return m_active; }
    bool internalReversed() const { return m_internalReversed; }
    float timer() const { return m_timer; }

    DirectionVector RotationDirectionVector() const { return m_rotationDirectionVector; }
    void SetRotationDirectionVector(DirectionVector direction) { m_rotationDirectionVector = direction; }
    bool Orientate() const { return m_orientateToSplineDirection; }
    void SetOrientate(bool orientate) { m_orientateToSplineDirection = orientate; }

    // Content set-up, also used by tests and tools.
    void SetPatternType(TYPE type) { m_type = type; }
    void SetDuration(float seconds) { m_duration = seconds; }
    void SetInitialTime(float seconds) { m_initialTime = seconds; }
    void SetPingPong(bool pingpong) { m_pingpong = pingpong; }
    void SetReversed(bool reversed) { m_reversed = reversed; }
    void SetCurve(engine::AnimationCurve curve) { m_curve = std::move(curve); }
    void SetSpline(Spline* spline) { m_spline.Reset(spline); }

    // Editing aids: take the moved object's current pose as a start or end value.
    void GrabRotationEnd() { m_end = MovementTransform().localEulerAngles(); }
    void GrabRotationInitial() { m_initial = MovementTransform().localEulerAngles(); }
    void GrabScaleEnd() { m_end = MovementTransform().localScale(); }
    void GrabScaleInitial() { m_initial = MovementTransform().localScale(); }
    void SetPositionEnd(const engine::Vector3& position) { m_end = position; }
    void SetPositionInitial(const engine::Vector3& position) { m_initial = position; }
    void ApplyOffset(const engine::Vector3& offset) {
        m_initial += offset;
        m_end += offset;
    }
    void SetEditorValues(const engine::Color& direction) { m_directionColour = direction; }
    const engine::Color& GetSplineDirectionColour() const { return m_directionColour; }

    engine::Vector3 GetSplinePoint(float t) const;
    engine::Vector3 GetSplineDirection(float t) const { return RequireSpline().GetVelocity(t).normalized(); }
    int GetSplineCount() const { return RequireSpline().CurveCount(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    void Begin(Callback callback, float timeOffset, float speedMultiplier, bool reversed);
    // Puts the object at fraction r (0..1) of the movement.
    void Apply(float r);
    const Spline& RequireSpline() const;

    TYPE m_type = TYPE::DELAY;
    engine::Vector3 m_initial = engine::Vector3::zero();
    engine::Vector3 m_end = engine::Vector3::one();
    bool m_pingpong = false;
    bool m_reversed = false;
    float m_duration = 1.0f;
    int m_loops = 0;
    engine::AnimationCurve m_curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_initialTime = 0.0f;
    float m_timeOffset = 0.0f;
    bool m_playAtStart = false;
    engine::Ref<Spline> m_spline;
    DirectionVector m_rotationDirectionVector = DirectionVector::UP;
    bool m_orientateToSplineDirection = false;
    engine::Color m_directionColour = engine::Color::green();

    float m_timer = 0.0f;
    bool m_active = false;
    bool m_internalReversed = false;
    int m_currentLoops = 0;
    Callback m_callback;
    float m_speedMultiplier = 1.0f;
    engine::Ref<engine::Transform> m_MovementTransform;
    int m_heldFrame = -1;
};

}  // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::PatternMovement::TYPE, {"DELAY", PXGameplay::PatternMovement::TYPE::DELAY},
                  {"ROTATION", PXGameplay::PatternMovement::TYPE::ROTATION},
                  {"SCALE", PXGameplay::PatternMovement::TYPE::SCALE},
                  {"POSITION", PXGameplay::PatternMovement::TYPE::POSITION},
                  {"SPLINE", PXGameplay::PatternMovement::TYPE::SPLINE});
