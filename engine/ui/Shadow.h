#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

// A drop shadow under the image or text on the same object: the same shape in `m_EffectColor`,
// moved by `m_EffectDistance` (canvas units; negative y is down) and, for images, blurred over
// `m_Softness` units on either side of its edge. It fades with the graphic's own alpha.
class Shadow : public Behaviour {
public:
    const Color& effectColor() const { return m_EffectColor; }
    void SetEffectColor(const Color& c) { m_EffectColor = c; }
    Vector2 effectDistance() const { return m_EffectDistance; }
    void SetEffectDistance(Vector2 d) { m_EffectDistance = d; }
    float softness() const { return m_Softness; }
    void SetSoftness(float s) { m_Softness = s < 0 ? 0 : s; }

    void Reflect(Fields& f) override;

private:
    Color m_EffectColor{0.0f, 0.0f, 0.0f, 0.3f};
    Vector2 m_EffectDistance{0.0f, -8.0f};
    float m_Softness = 12.0f;
};

}  // namespace engine
