#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A solid or textured rectangle, its corners rounded by `m_CornerRadius` (canvas units); filled
// images show only fillAmount of themselves.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Type type() const { return m_Type; }
    void SetType(Type t) { m_Type = t; }
    FillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod m) { m_FillMethod = m; }
    float fillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount) { m_FillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    int fillOrigin() const { return m_FillOrigin; }
    // Texture path under the assets root (a PNG); empty draws a solid colour.
    const std::string& sprite() const { return m_Sprite; }
    void SetSprite(std::string path) { m_Sprite = std::move(path); }
    float cornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float radius) { m_CornerRadius = radius < 0 ? 0 : radius; }

    void Reflect(Fields& f) override;

private:
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    int m_FillOrigin = 0;
    float m_FillAmount = 1.0f;
    std::string m_Sprite;
    float m_CornerRadius = 0.0f;
};

}  // namespace engine
