#pragma once

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// A polyline drawn as a ribbon through its positions, its width given along the line (0 at the
// first point, 1 at the last) by a curve times a multiplier.
class LineRenderer : public Renderer {
public:
    std::size_t positionCount() const { return m_Positions.size(); }
    // New points are at the origin.
    void SetPositionCount(std::size_t count) { m_Positions.resize(count); }
    const std::vector<Vector3>& positions() const { return m_Positions; }
    void SetPositions(std::vector<Vector3> positions) { m_Positions = std::move(positions); }
    // Both throw std::out_of_range for an index past positionCount().
    void SetPosition(std::size_t index, const Vector3& position);
    const Vector3& GetPosition(std::size_t index) const;
    // The points in world space, whichever space they are kept in.
    std::vector<Vector3> WorldPositions() const;

    bool useWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool world) { m_UseWorldSpace = world; }
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }

    const AnimationCurve& widthCurve() const { return m_WidthCurve; }
    void SetWidthCurve(AnimationCurve curve) { m_WidthCurve = std::move(curve); }
    float widthMultiplier() const { return m_WidthMultiplier; }
    void SetWidthMultiplier(float multiplier) { m_WidthMultiplier = multiplier; }
    // Width at `fraction` of the way along the line (0..1).
    float WidthAt(float fraction) const { return m_WidthCurve.Evaluate(fraction) * m_WidthMultiplier; }
    float startWidth() const { return WidthAt(0.0f); }
    float endWidth() const { return WidthAt(1.0f); }
    // Either makes the width run straight from start to end, keeping the other end's width.
    void SetStartWidth(float width) { SetWidths(width, endWidth()); }
    void SetEndWidth(float width) { SetWidths(startWidth(), width); }

    const Color& startColor() const { return m_StartColor; }
    const Color& endColor() const { return m_EndColor; }
    void SetStartColor(const Color& color) { m_StartColor = color; }
    void SetEndColor(const Color& color) { m_EndColor = color; }

    void Reflect(Fields& f) override {
        Renderer::Reflect(f);
        f("m_Positions", m_Positions);
        f("m_UseWorldSpace", m_UseWorldSpace);
        f("m_Loop", m_Loop);
        f("m_WidthCurve", m_WidthCurve);
        f("m_WidthMultiplier", m_WidthMultiplier);
        f("m_StartColor", m_StartColor);
        f("m_EndColor", m_EndColor);
    }

private:
    void SetWidths(float start, float end);

    std::vector<Vector3> m_Positions;
    bool m_UseWorldSpace = true;
    bool m_Loop = false;
    AnimationCurve m_WidthCurve = AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float m_WidthMultiplier = 1.0f;
    Color m_StartColor = Color::white();
    Color m_EndColor = Color::white();
};

}  // namespace engine
