#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Scales a screen-space canvas so a layout made for the reference resolution fits any screen:
// the factor is a blend, in log space, of the width ratio and the height ratio.
class CanvasScaler : public Behaviour {
public:
    Vector2 referenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vector2 r) { m_ReferenceResolution = r; }
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { m_MatchWidthOrHeight = m; }
    ScaleMode uiScaleMode() const { return m_UiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { m_UiScaleMode = mode; }
    float ScaleFactorFor(float screenWidth, float screenHeight) const;

    void Reflect(Fields& f) override;

private:
    ScaleMode m_UiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_ReferenceResolution{1080, 1920};
    float m_MatchWidthOrHeight = 0.0f;
    float m_ScaleFactor = 1.0f;
};

}  // namespace engine
