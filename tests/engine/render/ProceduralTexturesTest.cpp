/*
 * Checks the generated floor-tile and concrete images by sampling texels. Brightness reduces a
 * texel to one number, and the tests compare such numbers between places or against loose limits
 * instead of expecting exact colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/ProceduralTextures.h"

using engine::FrameImage;
using engine::ProceduralTexture;

namespace {

// Rows are stored one after another, four bytes a texel: (64, 64) in an image 256 wide starts at
// byte (64 * 256 + 64) * 4 = 65792. The sum runs from 0 to 765, with alpha left out. x and y must
// lie inside the image.
int Brightness(const FrameImage& image, int x, int y) {
    const std::uint8_t* p =
        image.rgba.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    return p[0] + p[1] + p[2];
}

TEST(ProceduralTexturesTest, FloorTilesHaveDarkerGroutOnTheEdgesAndTilesOfSlightlyDifferentShades) {
    const FrameImage& tiles = engine::ProceduralTextureImage(ProceduralTexture::FloorTiles);
    ASSERT_EQ(tiles.width, 256);
    ASSERT_EQ(tiles.height, 256);
    ASSERT_EQ(tiles.rgba.size(), 256u * 256u * 4u);
    // Grout on the texture's edges (so repeats join) and through its middle; tiles between.
    const int tileCentres[4][2] = {{64, 64}, {192, 64}, {64, 192}, {192, 192}};
    // A set keeps equal values once, so its size is the number of different shades; two of the
    // four tiles may match.
    std::set<int> shades;
    for (const auto& c : tileCentres) {
        const int tile = Brightness(tiles, c[0], c[1]);
        shades.insert(tile);
        EXPECT_GT(tile, Brightness(tiles, 0, c[1]) + 60) << "grout at the left edge";
        EXPECT_GT(tile, Brightness(tiles, 128, c[1]) + 60) << "grout through the middle";
        EXPECT_GT(tile, Brightness(tiles, c[0], 255) + 60) << "grout at the top edge";
    }
    EXPECT_GE(shades.size(), 3u) << "tiles vary";
    for (const int shade : shades) EXPECT_GT(shade, 3 * 200) << "tiles are light; the material tints them";
}

TEST(ProceduralTexturesTest, ConcreteIsLightButNotFlatAndMadeOnce) {
    const FrameImage& concrete = engine::ProceduralTextureImage(ProceduralTexture::Concrete);
    // Equal addresses show that the second call hands back the same image rather than building
    // another.
    EXPECT_EQ(&concrete, &engine::ProceduralTextureImage(ProceduralTexture::Concrete));
    ASSERT_FALSE(concrete.empty());
    // Each starts at the far end of the 0 to 765 range, so the first texel sets both.
    int lowest = 765, highest = 0;
    for (int i = 0; i < 256 * 256; ++i) {
        lowest = std::min(lowest, Brightness(concrete, i % 256, i / 256));
        highest = std::max(highest, Brightness(concrete, i % 256, i / 256));
    }
    EXPECT_GT(lowest, 3 * 180) << "concrete stays light";
    EXPECT_GT(highest - lowest, 30) << "and is not flat";
    EXPECT_TRUE(engine::ProceduralTextureImage(ProceduralTexture::None).empty());
}

}  // namespace
