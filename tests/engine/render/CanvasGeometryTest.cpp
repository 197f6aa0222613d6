/*
 * Checks the polygon that remains visible of a partly filled image, for linear and radial fills.
 * The parameterized test measures its area and confirms that the points stay inside the rectangle.
 * Since area alone cannot show which side was filled, separate tests check the position of the
 * points, then the empty and unfilled cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CanvasGeometry.h"

using engine::FillPolygon;
using engine::Image;
using engine::Rect;
using engine::Vector2;

namespace {

// Shoelace formula over the used part of the point array. Taking the absolute value accepts either
// winding, and a polygon with no points gives 0.
float Area(const FillPolygon& p) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < p.count; ++i) {
        const Vector2& a = p.points[i];
        const Vector2& b = p.points[(i + 1) % p.count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
};

class FillAreaTest : public ::testing::TestWithParam<FillCase> {};

// Radial fills sweep an angle, so their area is exactly the share only at whole eighths.
TEST_P(FillAreaTest, CoversTheFilledShareOfTheRectangle) {
    const FillCase c = GetParam();
    const Rect rect(10, 20, 200, 100);
    const FillPolygon polygon = engine::ComputeFillPolygon(rect, Image::Type::Filled, c.method, c.origin, c.amount);
    // The full area is 20000, so a horizontal fill of 0.3 must cover 6000. A tolerance of 1 leaves
    // room for float rounding and little else.
    EXPECT_NEAR(Area(polygon), rect.width * rect.height * c.amount, 1.0f);
    for (std::size_t i = 0; i < polygon.count; ++i) {
        EXPECT_GE(polygon.points[i].x, rect.xMin() - 1e-3f);
        EXPECT_LE(polygon.points[i].x, rect.xMax() + 1e-3f);
        EXPECT_GE(polygon.points[i].y, rect.yMin() - 1e-3f);
        EXPECT_LE(polygon.points[i].y, rect.yMax() + 1e-3f);
    }
}

// Both origins of each linear method and all four radial ones appear. A radial eighth is the
// triangle between centre, edge midpoint and corner: 100 * 50 / 2 = 2500, an eighth of 20000. The
// amount 1.0 checks that a full turn closes to the whole rectangle.
INSTANTIATE_TEST_SUITE_P(Fills, FillAreaTest,
                         ::testing::Values(FillCase{Image::FillMethod::Horizontal, 0, 0.3f},
                                           FillCase{Image::FillMethod::Horizontal, 1, 0.75f},
                                           FillCase{Image::FillMethod::Vertical, 0, 0.5f},
                                           FillCase{Image::FillMethod::Vertical, 1, 0.1f},
                                           FillCase{Image::FillMethod::Radial360, 0, 0.125f},
                                           FillCase{Image::FillMethod::Radial360, 1, 0.5f},
                                           FillCase{Image::FillMethod::Radial360, 2, 0.625f},
                                           FillCase{Image::FillMethod::Radial360, 3, 0.875f},
                                           FillCase{Image::FillMethod::Radial360, 2, 1.0f}));

TEST(FillPolygonTest, GrowsFromTheFillOrigin) {
    const Rect rect(0, 0, 100, 100);
    const FillPolygon right =
        engine::ComputeFillPolygon(rect, Image::Type::Filled, Image::FillMethod::Horizontal, 1, 0.25f);
    // Origin 1 starts at the right, so a quarter of 100 covers x from 75 to 100. Starting from the
    // wrong side would leave points near 0.
    for (std::size_t i = 0; i < right.count; ++i) EXPECT_GE(right.points[i].x, 75.0f - 1e-3f);

    const FillPolygon top =
        engine::ComputeFillPolygon(rect, Image::Type::Filled, Image::FillMethod::Vertical, 1, 0.25f);
    for (std::size_t i = 0; i < top.count; ++i) EXPECT_GE(top.points[i].y, 75.0f - 1e-3f);

    // A quarter clockwise from the top is the top-right quadrant.
    const FillPolygon quarter =
        engine::ComputeFillPolygon(rect, Image::Type::Filled, Image::FillMethod::Radial360, 2, 0.25f);
    // The loop below would pass on an empty polygon, so a real shape is required first.
    ASSERT_GE(quarter.count, 3u);
    for (std::size_t i = 0; i < quarter.count; ++i) {
        EXPECT_GE(quarter.points[i].x, 50.0f - 1e-3f);
        EXPECT_GE(quarter.points[i].y, 50.0f - 1e-3f);
    }
}

TEST(FillPolygonTest, EmptyWhenNothingShowsAndWholeForSimpleImages) {
    const Rect rect(0, 0, 100, 50);
    // A zero amount yields no points at all instead of a flat polygon, and so does the zero-width
    // rectangle below, even though its fill amount is 0.5.
    EXPECT_EQ(engine::ComputeFillPolygon(rect, Image::Type::Filled, Image::FillMethod::Radial360, 0, 0.0f).count, 0u);
    EXPECT_EQ(
        engine::ComputeFillPolygon(Rect(0, 0, 0, 50), Image::Type::Filled, Image::FillMethod::Vertical, 0, 0.5f).count,
        0u);
    const FillPolygon simple =
        engine::ComputeFillPolygon(rect, Image::Type::Simple, Image::FillMethod::Horizontal, 0, 0.2f);
    // The amount of 0.2 has no effect on a simple image, so the area is the full 100 * 50.
    EXPECT_FLOAT_EQ(Area(simple), 5000.0f);
}

}  // namespace
