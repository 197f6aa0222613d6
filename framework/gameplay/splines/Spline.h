#pragma once

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"

namespace PXGameplay {

// A piecewise cubic Bezier curve kept as control points: knot, handle, handle, knot, … (3n + 1
// points for n curves), in the object's local space. Each knot has a handle mode that editing
// keeps true; the last knot may coincide with the first (a loop).
class Spline : public engine::Behaviour {
public:
    enum class BezierControlPointMode { Free = 0, Aligned = 1, Mirrored = 2 };

    int ControlPointCount() const { return static_cast<int>(m_points.size()); }
    int CurveCount() const { return (ControlPointCount() - 1) / 3; }

    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);

    const std::vector<engine::Vector3>& Points() const { return m_points; }
    // Knots that come with the new points start Free.
    void SetPoints(std::vector<engine::Vector3> points);
    const std::vector<BezierControlPointMode>& Modes() const { return m_modes; }

    const engine::Vector3& GetControlPoint(int index) const { return m_points.at(static_cast<std::size_t>(index)); }
    // Moving a knot carries its handles along; the knot's mode is enforced afterwards.
    void SetControlPoint(int index, const engine::Vector3& point);
    BezierControlPointMode GetControlPointMode(int index) const;
    void SetControlPointMode(int index, BezierControlPointMode mode);
    // Rewrites the handle opposite to index's side of its knot so that the knot's mode holds.
    void EnforceMode(int index);

    // Position at t in 0..1 across all curves: world space when IsInWorldSpace(), else local.
    engine::Vector3 GetPoint(float t) const;
    // Position at t in world space, whichever space the spline works in.
    engine::Vector3 GetWorldPoint(float t) const;
    engine::Vector3 GetPointInternal(float t, bool distributedEvaluation) const;
    // First derivative at t (undistributed), as a direction in the space GetPoint works in.
    engine::Vector3 GetVelocity(float t) const;

    // Splits the curve ending at knot `point` by inserting a new knot between its two knots.
    void AddPointAtIndex(int point);
    bool IsInWorldSpace() const { return m_isInWorldSpace; }
    void SetInWorldSpace(bool world) { m_isInWorldSpace = world; }
    void InitSpline();
    void Reset();

    static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                    float t);
    static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                              const engine::Vector3& p2, float t);
    static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                    const engine::Vector3& p3, float t);
    static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                              const engine::Vector3& p2, const engine::Vector3& p3, float t);

    // Polyline length in local space between two normalised positions.
    float GetLengthApproximately(float startNormalizedT, float endNormalizedT, int accuracy = 50) const;
    // Nearest sampled point to worldPos; normalizedT gets its t (-1 when nothing was sampled).
    engine::Vector3 FindClosestPoint(const engine::Vector3& worldPos, float& normalizedT, int accuracy = 100) const;
    static float AccuracyToStepSize(int accuracy);
    // Each curve's share of the whole length, used by distributed evaluation.
    void CalculateDistribution();
    const std::vector<float>& SegmentDistribution() const { return m_segmentDistribution; }
    void SetDistributedEvaluation(bool distributed) { m_distributedEvaluation = distributed; }

    bool ShowDirection() const { return m_showDirection; }
    const engine::Color& GetDirectionColour() const { return m_directionColour; }
    int GetDirectionStepSize() const { return m_stepsPerCurve; }
    float GetDirectionScale() const { return m_directionScale; }
    bool RenderWhenNotSelected() const { return m_renderWhenNotSelected; }

    void Awake() override;
    void Reflect(engine::Fields& f) override;

private:
    // Curve index and local parameter for an already mapped t in 0..1.
    void Locate(float t, int& curve, float& local) const;
    float DistributedToUniform(float t) const;

    std::vector<engine::Vector3> m_points;
    std::vector<BezierControlPointMode> m_modes;
    bool m_loop = false;
    bool m_distributedEvaluation = false;
    bool m_isInWorldSpace = false;
    bool m_showDirection = false;
    engine::Color m_directionColour = engine::Color::green();
    int m_stepsPerCurve = 10;
    float m_directionScale = 0.5f;
    bool m_renderWhenNotSelected = false;
    std::vector<float> m_segmentDistribution;
};

}  // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::Spline::BezierControlPointMode,
                  {"Free", PXGameplay::Spline::BezierControlPointMode::Free},
                  {"Aligned", PXGameplay::Spline::BezierControlPointMode::Aligned},
                  {"Mirrored", PXGameplay::Spline::BezierControlPointMode::Mirrored});
