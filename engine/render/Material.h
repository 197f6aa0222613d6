#pragma once

#include "engine/assets/Fields.h"
#include "engine/core/Color.h"

namespace engine {

// How a surface is drawn: a flat colour, opaque or blended by the colour's alpha, lit by the scene
// light or not. A config asset "Material" (`assets/Materials/Guard.asset.json`):
//   {"type": "Material", "m_color": [0.1, 0.15, 0.35, 1], "m_transparent": false, "m_lit": true}
// (a colour may also be written "#1A2659").
class Material {
public:
    Material() = default;
    explicit Material(Color color, bool transparent = false, bool lit = true)
        : m_color(color), m_transparent(transparent), m_lit(lit) {}

    const Color& color() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    bool transparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    bool lit() const { return m_lit; }
    void SetLit(bool lit) { m_lit = lit; }

    void Reflect(Fields& f) {
        f("m_color", m_color);
        f("m_transparent", m_transparent);
        f("m_lit", m_lit);
    }

private:
    Color m_color = Color::white();
    bool m_transparent = false;
    bool m_lit = true;
};

}  // namespace engine
