/*
 * Checks the outlines and feathered fills of rounded rectangles against exact geometry. A signed
 * distance function, written independently of the code under test, says how far each generated
 * point lies from the ideal outline. Outline tests compare that distance with the requested
 * growth, and fill tests use it to predict each vertex's alpha. The covered area is summed from
 * the triangles and compared with the closed formula. The last test bounds how coarse the corner
 * arcs may be.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/CanvasGeometryShapes.h"

using engine::Color;
using engine::Rect;
using engine::RoundedFill;
using engine::Vector2;

namespace {

// Signed distance from the outline of `rect` with corners of `radius` (negative inside).
float DistanceToRounded(Vector2 p, const Rect& rect, float radius) {
    const Vector2 c = rect.center();
    // Folds the point into one quadrant and measures from the centre of the corner arc. For a 200
    // x 80 rectangle with radius 20, the middle of the right side gives qx = 100 - 80 = 20 and qy
    // = 0 - 20 = -20.
    const float qx = std::fabs(p.x - c.x) - (rect.width * 0.5f - radius);
    const float qy = std::fabs(p.y - c.y) - (rect.height * 0.5f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // Beyond the arc's centre on some axis the first term is the distance to it; otherwise the
    // second term is negative and measures depth. In the example above this is 20 + 0 - 20 = 0,
    // exactly on the outline.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::vector<Vector2> Outline(const Rect& rect, float radius, float grow, int segments) {
    std::vector<Vector2> points{{1e9f, 1e9f}};  // stale content is written over
    engine::RoundedOutline(rect, radius, grow, segments, points);
    return points;
}

struct OutlineCase {
    float radius;
    float grow;
};

class RoundedOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(RoundedOutlineTest, EveryPointIsTheGrowthAwayFromTheRoundedRectangle) {
    const auto [radius, grow] = GetParam();
    const Rect rect(10, 20, 200, 80);
    const auto points = Outline(rect, radius, grow, 6);
    // Six segments need seven points per corner, and four corners give 28. The count also shows
    // that the stale point was replaced and not appended to.
    ASSERT_EQ(points.size(), 28u);
    for (const Vector2& p : points) EXPECT_NEAR(DistanceToRounded(p, rect, radius), grow, 1e-3f) << p.x << "," << p.y;
    // Counter-clockwise: positive signed area.
    float twice = 0.0f;
    // Shoelace sum, twice the signed area. The modulo joins the last point to the first, as the
    // outline does not repeat its start.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2& a = points[i];
        const Vector2& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    EXPECT_GT(twice, 0.0f);
}

// Besides plain growth and shrinking, radius 40 equals half the height of 80, so the short sides
// become half circles. Radius 0 with growth 5 needs arcs around sharp corners to keep the distance
// equal everywhere.
INSTANTIATE_TEST_SUITE_P(Growths, RoundedOutlineTest,
                         ::testing::Values(OutlineCase{20, 0}, OutlineCase{20, 6}, OutlineCase{20, -6},
                                           OutlineCase{40, 0}, OutlineCase{0, 5}));

TEST(RoundedOutlineTest, ShrinkingPastTheMiddleLeavesALineNotAnInvertedRectangle) {
    const Rect rect(0, 0, 100, 20);
    // Half the height is 10 but the outline is moved inwards by 30. Without a limit the top and
    // bottom would cross over; with one they meet at y = 10.
    for (const Vector2& p : Outline(rect, 5, -30, 3)) {
        EXPECT_FLOAT_EQ(p.y, 10.0f);
        EXPECT_GE(p.x, 20.0f - 1e-3f);
        EXPECT_LE(p.x, 80.0f + 1e-3f);
    }
}

// What the triangles cover, each weighted by its (linearly interpolated) alpha.
float CoveredArea(const engine::UiGeometry& g) {
    float area = 0.0f;
    const auto& v = g.vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const auto& a = v[i].position;
        const auto& b = v[i + 1].position;
        const auto& c = v[i + 2].position;
        // Half the absolute cross product of two edges, so the winding of the triangles does not
        // matter.
        const float triangle = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        // A linearly varying alpha averages to the mean of its three corner values, so this is the
        // exact integral over the triangle and not an estimate.
        area += triangle * (v[i].color.a + v[i + 1].color.a + v[i + 2].color.a) / 3.0f;
    }
    return area;
}

struct FillCase {
    float radius;
    float feather;
    int rings;
};

class RoundedFillTest : public ::testing::TestWithParam<FillCase> {};

// A band centred on the outline gives back outside what it takes inside, so the shape keeps its
// area whatever its feather; and it ends fully transparent.
TEST_P(RoundedFillTest, CoversTheRoundedAreaAndFadesToNothingOutside) {
    const auto [radius, feather, rings] = GetParam();
    const Rect rect(0, 0, 300, 120);
    engine::UiGeometry geometry;
    RoundedFill fill{radius, feather, rings, 8};
    engine::AddRoundedRect(geometry, rect, fill, Color(1, 1, 1, 1), engine::Matrix4x4::identity(), engine::UiTexture{},
                           rect);
    // Each corner loses a square of side radius minus a quarter circle, in total (4 - pi) * r * r.
    // For radius 30 that is about 773, leaving 35227 of 36000.
    const float exact = rect.width * rect.height - (4.0f - engine::Mathf::PI) * radius * radius;
    // Straight segments cut slightly inside the true arcs, so the area may differ by 0.4 percent,
    // about 141 in the example above.
    EXPECT_NEAR(CoveredArea(geometry), exact, exact * 0.004f);

    for (const auto& v : geometry.vertices()) {
        const float d = DistanceToRounded({v.position.x, v.position.y}, rect, radius);
        EXPECT_LE(d, feather * 0.5f + 1e-3f);
        // The band reaches half the feather to either side of the outline, so a feather of 24 runs
        // from -12 to 12. Hard-edged cases are left out because their outermost vertices are meant
        // to be opaque.
        if (d > feather * 0.5f - 1e-3f && feather > 0) EXPECT_FLOAT_EQ(v.color.a, 0.0f);
        if (d < -feather * 0.5f - 1e-3f) EXPECT_FLOAT_EQ(v.color.a, 1.0f) << "the core is solid";
    }
}

// Covers a sharp hard-edged rectangle, rounded ones with no, thin and wide feathers, and radius
// 60, which is half the height and leaves no straight part on the short sides.
INSTANTIATE_TEST_SUITE_P(Fills, RoundedFillTest,
                         ::testing::Values(FillCase{0, 0, 1}, FillCase{30, 0, 1}, FillCase{30, 1, 1},
                                           FillCase{30, 24, 4}, FillCase{60, 2, 1}));

TEST(RoundedFillTest, AShadowBandFadesSteadilyOutwards) {
    const Rect rect(0, 0, 200, 100);
    engine::UiGeometry geometry;
    engine::AddRoundedRect(geometry, rect, RoundedFill{20, 30, 4, 6}, Color(0, 0, 0, 0.5f),
                           engine::Matrix4x4::identity(), engine::UiTexture{}, rect);
    std::vector<std::pair<float, float>> byDistance;
    for (const auto& v : geometry.vertices())
        byDistance.emplace_back(DistanceToRounded({v.position.x, v.position.y}, rect, 20), v.color.a);
    // Pairs sort by distance first, so the list runs from the deepest vertex outwards whatever
    // order the triangles were emitted in.
    std::sort(byDistance.begin(), byDistance.end());
    // Vertices of one ring differ in distance only by rounding, so neighbours closer than 1e-3 are
    // not compared. Beyond that, alpha may stay level but must not rise.
    for (std::size_t i = 1; i < byDistance.size(); ++i)
        if (byDistance[i].first > byDistance[i - 1].first + 1e-3f)
            EXPECT_LE(byDistance[i].second, byDistance[i - 1].second + 1e-6f);
    EXPECT_FLOAT_EQ(byDistance.front().second, 0.5f);
    EXPECT_FLOAT_EQ(byDistance.back().second, 0.0f);
}

TEST(RoundedFillTest, TextureCoordinatesFollowThePointInsideTheFrame) {
    const Rect frame(0, 0, 100, 50);
    engine::UiGeometry geometry;
    // The left half of the picture, as a linear fill at one half shows it.
    engine::AddRoundedRect(geometry, Rect(0, 0, 50, 50), RoundedFill{10, 1, 1, 4}, Color(1, 1, 1, 1),
                           engine::Matrix4x4::identity(), engine::UiTexture{}, frame);
    for (const auto& v : geometry.vertices()) {
        // Coordinates are relative to the 100 x 50 frame and not to the drawn half, so x = 50
        // gives u = 0.5. The v axis is flipped: y = 0 maps to 1 and y = 50 to 0.
        EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f);
        EXPECT_NEAR(v.uv.y, 1.0f - v.position.y / 50.0f, 1e-5f);
        // The feather of 1 extends half a unit past the right edge, so u may reach 50.5 / 100 =
        // 0.505.
        EXPECT_LE(v.uv.x, 0.51f);
    }
}

TEST(CornerSegmentsTest, RounderForLargerCornersWithinBounds) {
    EXPECT_EQ(engine::CornerSegments(0.0f), 1);
    EXPECT_GE(engine::CornerSegments(4.0f), 2);
    EXPECT_LT(engine::CornerSegments(8.0f), engine::CornerSegments(60.0f));
    EXPECT_LE(engine::CornerSegments(10000.0f), 16);
    // Chord error of a quarter circle in n segments: r (1 - cos(45 deg / n)).
    for (const float r : {4.0f, 12.0f, 40.0f, 90.0f}) {
        const float n = static_cast<float>(engine::CornerSegments(r));
        // Keeps the flat segments within a quarter of a unit of the true arc. For radius 40, seven
        // segments would miss by about 0.2515 and fail, while eight miss by about 0.193.
        EXPECT_LT(r * (1.0f - std::cos(engine::Mathf::PI / 4.0f / n)), 0.25f) << r;
    }
}

}  // namespace
