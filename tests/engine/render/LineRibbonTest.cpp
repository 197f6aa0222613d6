/*
 * Checks the triangles made from a line's points: their width, their colour along the line, closed
 * loops and lines seen end-on. Line() sets up a renderer, AppendLineRibbon() adds plain triangles
 * to the shared `out`, and the tests measure those vertices. Since it appends, a test that builds
 * twice must clear `out` in between.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/LineRibbon.h"
#include "support/HeadlessFixture.h"

using engine::Color;
using engine::Vector3;

namespace {

class LineRibbonTest : public testing_support::HeadlessTest {
protected:
    engine::LineRenderer* Line(std::vector<Vector3> points) {
        auto* line = Create("Line")->AddComponent<engine::LineRenderer>();
        line->SetPositions(std::move(points));
        // Half a unit wide, so the edges lie 0.25 to either side of the line.
        line->SetWidthMultiplier(0.5f);
        line->SetStartColor(Color(0, 0, 0, 1));
        line->SetEndColor(Color(1, 1, 1, 1));
        return line;
    }
    engine::UiGeometry out;
    const Vector3 camera{0, 0, -10};
};

TEST_F(LineRibbonTest, IsAsWideAsTheLineAcrossTheViewAndColouredByDistance) {
    // Uneven spacing: the middle point is a quarter of the way along.
    auto* line = Line({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    engine::AppendLineRibbon(*line, camera, Color::white(), out);

    ASSERT_EQ(out.vertices().size(), 2u * 2u * 3u);
    for (const auto& v : out.vertices()) {
        EXPECT_NEAR(std::fabs(v.position.y), 0.25f, 1e-5f);
        EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
        // Colour follows distance along the line, which here is x itself out of 4.
        EXPECT_NEAR(v.color.r, v.position.x / 4.0f, 1e-5f);
    }
}

TEST_F(LineRibbonTest, LoopsCloseAndShortLinesAddNothing) {
    auto* loop = Line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    loop->SetLoop(true);
    // Three points in a loop make three segments, the last one back to the first: 3 x 2 triangles
    // x 3 vertices is 18.
    engine::AppendLineRibbon(*loop, camera, Color::white(), out);
    EXPECT_EQ(out.vertices().size(), 3u * 2u * 3u);

    out.Clear();
    engine::AppendLineRibbon(*Line({{0, 0, 0}}), camera, Color::white(), out);
    EXPECT_TRUE(out.vertices().empty());
}

TEST_F(LineRibbonTest, LineAlongTheViewDirectionStillHasWidth) {
    // The line runs straight away from the camera, so the cross product of its direction and the
    // view is zero and gives no direction to widen in.
    auto* line = Line({{0, 0, 0}, {0, 0, 5}});
    engine::AppendLineRibbon(*line, camera, Color::white(), out);
    ASSERT_FALSE(out.vertices().empty());
    for (const auto& v : out.vertices()) {
        EXPECT_FALSE(std::isnan(v.position.x));
        // z is left out because it runs along the line; what remains is the distance from its
        // axis.
        EXPECT_NEAR(Vector3(v.position.x, v.position.y, 0).magnitude(), 0.25f, 1e-5f);
    }
}

}  // namespace
