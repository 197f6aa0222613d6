#pragma once

#include "engine/render/FrameImage.h"

namespace engine {

// Surface textures made in code, so the game ships no image files for them. A material names one
// in its "m_texture" field; meshes sample it by world position, one repeat per the material's
// "m_textureScale" metres.
enum class ProceduralTexture {
    None,
    // Square floor tiles with grout between them, each tile a slightly different shade.
    FloorTiles,
    // Faint blotches and speckles, for painted concrete walls.
    Concrete,
};

// The texture's pixels (sRGB-encoded RGBA8, tileable), made on first use and kept; an empty image for None.
const FrameImage& ProceduralTextureImage(ProceduralTexture texture);

}  // namespace engine
