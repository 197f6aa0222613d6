#pragma once

#include "engine/assets/Fields.h"
#include "engine/core/Color.h"
#include "engine/render/ProceduralTextures.h"

ENGINE_ENUM_NAMES(engine::ProceduralTexture, {"None", engine::ProceduralTexture::None},
                  {"FloorTiles", engine::ProceduralTexture::FloorTiles},
                  {"Concrete", engine::ProceduralTexture::Concrete});

namespace engine {

// How a surface is drawn: a colour, opaque or blended by the colour's alpha, lit by the scene
// light (and then casting and receiving shadows) or not, optionally times a procedural texture
// laid over the surface by world position, one repeat every `textureScale` metres (floors and
// walls need no texture coordinates of their own). A config asset "Material"
// (`assets/Materials/Floor.asset.json`):
//   {"type": "Material", "m_color": [0.62, 0.64, 0.68, 1], "m_transparent": false, "m_lit": true,
//    "m_texture": "FloorTiles", "m_textureScale": 2, "m_castShadows": false}
// (a colour may also be written "#1A2659"; colours are sRGB, as a picker shows them).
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
    ProceduralTexture texture() const { return m_texture; }
    void SetTexture(ProceduralTexture texture) { m_texture = texture; }
    // Lit opaque surfaces throw shadows unless this is off (floors, which nothing stands under).
    bool castShadows() const { return m_castShadows; }
    void SetCastShadows(bool cast) { m_castShadows = cast; }
    float textureScale() const { return m_textureScale; }
    // Values at or below zero keep the scale it had, so a texture never shrinks to a point.
    void SetTextureScale(float metres) {
        if (metres > 0.0f) m_textureScale = metres;
    }

    void Reflect(Fields& f) {
        f("m_color", m_color);
        f("m_transparent", m_transparent);
        f("m_lit", m_lit);
        f("m_texture", m_texture);
        f("m_textureScale", m_textureScale);
        f("m_castShadows", m_castShadows);
    }

private:
    Color m_color = Color::white();
    bool m_transparent = false;
    bool m_lit = true;
    ProceduralTexture m_texture = ProceduralTexture::None;
    float m_textureScale = 1.0f;
    bool m_castShadows = true;
};

}  // namespace engine
