/*
 * Paints two square RGBA images pixel by pixel and keeps them for the life of the program.
 * ProceduralTextureImage builds both on its first call and then returns references to them. Each
 * maker starts from Blank, works out a brightness per pixel from Hash and ValueNoise, and stores
 * it with Put, which clamps and rounds through Byte. Every random-looking value comes from
 * coordinates and a salt, so changing a salt or a constant changes the picture for good.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr int kSize = 256;
constexpr int kTilesAcross = 2;  // per repeat, so neighbouring tiles differ within one texture
constexpr int kTilePixels = kSize / kTilesAcross;
constexpr int kGroutPixels = 4;

// A stable hash of integer coordinates to [0, 1): the same texture on every run and machine,
// and no draw on the game's random stream.
float Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
    // Unsigned arithmetic wraps on overflow, which the mixing relies on. A different salt gives an
    // unrelated pattern for the same coordinates.
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Only 24 bits are kept because a float holds them exactly. The largest result is 16777215 /
    // 16777216, so rounding can never produce 1.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000u);
}

// Smooth value noise with a period of `cells` across the texture, so it tiles.
float ValueNoise(float u, float v, int cells, std::uint32_t salt) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Smoothstep weights: their slope is zero at both ends of a cell, so the lattice lines do not
    // show as creases.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    // Wraps lattice coordinates into 0..cells-1, negative ones too. With 4 cells, column 4 reads
    // column 0 and column -1 reads column 3, which is what joins the right edge to the left.
    auto at = [&](int cx, int cy) {
        return Hash(static_cast<std::uint32_t>((cx % cells + cells) % cells),
                    static_cast<std::uint32_t>((cy % cells + cells) % cells), salt);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Adding 0.5 rounds to the nearest step, so 0.5 becomes 128. The clamp matters because tints and
// grain can push a channel slightly above 1.
std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Expects an image from Blank and x and y below kSize, as nothing is checked here. Pixel (3, 2)
// starts at byte (2 * 256 + 3) * 4 = 2060.
void Put(FrameImage& image, int x, int y, float r, float g, float b) {
    std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
    p[0] = Byte(r), p[1] = Byte(g), p[2] = Byte(b), p[3] = 255;
}

FrameImage Blank() {
    FrameImage image;
    image.width = image.height = kSize;
    image.rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
    return image;
}

// Near-white tiles (the material's colour tints them) and darker grout; the grout sits on the
// texture's edges, so repeats join tile to tile.
FrameImage MakeFloorTiles() {
    FrameImage image = Blank();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int tx = x / kTilePixels, ty = y / kTilePixels;
            const int lx = x % kTilePixels, ly = y % kTilePixels;
            // Distance in pixels to the nearest side of the tile, 0 on the outermost pixel. Below
            // 3 is grout, 3 to 5 is bevel, and the rest is the tile's face.
            const int edge = std::min({lx, ly, kTilePixels - 1 - lx, kTilePixels - 1 - ly});
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            const float grain = 0.04f * (ValueNoise(u, v, 32, 7) - 0.5f);
            if (edge < kGroutPixels / 2 + 1) {
                const float grout = 0.7f + grain;
                Put(image, x, y, grout, grout, grout * 1.02f);
                continue;
            }
            // Hashing the tile's indices rather than the pixel's gives a whole tile one shade,
            // between 0.93 and 1.
            const float shade = 0.93f + 0.07f * Hash(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), 3);
            const float warm = 0.02f * (Hash(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), 5) - 0.5f);
            // A soft bevel: tiles darken a little towards the grout.
            const float bevel = edge < kGroutPixels + 2 ? 0.96f : 1.0f;
            const float value = (shade + grain) * bevel;
            // Red and blue move in opposite directions by at most 0.01, so a tile leans warm or
            // cool.
            Put(image, x, y, value + warm, value, value - warm);
        }
    }
    return image;
}

FrameImage MakeConcrete() {
    FrameImage image = Blank();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            // The weights add up to 1, keeping the sum in 0..1. Cells are 64 pixels wide in the
            // first layer and 16 in the second.
            const float blotches = 0.6f * ValueNoise(u, v, 4, 11) + 0.4f * ValueNoise(u, v, 16, 13);
            const float speckle =
                Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 17) < 0.03f ? -0.06f : 0.0f;
            // Runs from 0.88 to 1, or from 0.82 where one of the roughly 3% of speckled pixels
            // falls.
            const float value = 0.88f + 0.12f * blotches + speckle;
            Put(image, x, y, value, value, value);
        }
    }
    return image;
}

}  // namespace

const FrameImage& ProceduralTextureImage(ProceduralTexture texture) {
    // Local statics are initialised once, even with several threads calling, so the returned
    // references stay valid until the program exits.
    static const FrameImage none;
    static const FrameImage floorTiles = MakeFloorTiles();
    static const FrameImage concrete = MakeConcrete();
    switch (texture) {
        case ProceduralTexture::FloorTiles: return floorTiles;
        case ProceduralTexture::Concrete: return concrete;
        case ProceduralTexture::None: break;
    }
    return none;
}

}  // namespace engine
