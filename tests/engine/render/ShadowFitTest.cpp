#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector4.h"
#include "engine/render/ShadowFit.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using engine::WorldBox;

namespace {

constexpr int kMapSize = 1024;

// A camera like the game's: high above the floor behind the player, looking down and ahead.
Matrix4x4 GameCamera(float z) {
    const Vector3 eye(0, 16, z - 9);
    const Quaternion rotation = Quaternion::Euler(58, 0, 0);
    return Matrix4x4::Perspective(60, 9.0f / 16.0f, 0.3f, 1000) * Matrix4x4::WorldToView(eye, rotation);
}

// A long level: a floor 20 m wide and 200 m deep, walls 3 m tall.
const WorldBox kLevel{{-10, -0.5f, 0}, {10, 3, 200}};
const Vector3 kSun = (Quaternion::Euler(58, -28, 0) * Vector3::forward()).normalized();

Vector3 ToLightClip(const Matrix4x4& m, const Vector3& p) {
    const Vector4 c = m * Vector4(p.x, p.y, p.z, 1);
    return {c.x / c.w, c.y / c.w, c.z / c.w};
}

bool InsideUnitCube(const Vector3& p) { return std::fabs(p.x) <= 1 && std::fabs(p.y) <= 1 && std::fabs(p.z) <= 1; }

// Where the ray through a point of the camera's view meets the floor (y = 0).
Vector3 FloorUnder(const Matrix4x4& camera, float ndcX, float ndcY) {
    const Matrix4x4 inverse = camera.inverse();
    const Vector3 a = inverse.MultiplyPoint({ndcX, ndcY, -1}), b = inverse.MultiplyPoint({ndcX, ndcY, 1});
    return a + (b - a) * (a.y / (a.y - b.y));
}

TEST(ShadowFitTest, EveryVisibleFloorPointAndTheCastersAboveItAreInsideTheMap) {
    const Matrix4x4 camera = GameCamera(60);
    const auto fit = engine::FitShadowView(camera, kLevel, kSun, kMapSize);
    ASSERT_TRUE(fit);
    for (const float x : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
        for (const float y : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            const Vector3 floor = FloorUnder(camera, x, y);
            if (floor.x < kLevel.min.x || floor.x > kLevel.max.x) continue;  // beside the level: nothing to shade
            SCOPED_TRACE(testing::Message() << "floor at " << floor.x << ", " << floor.z);
            EXPECT_TRUE(InsideUnitCube(ToLightClip(fit->viewProjection, floor)));
            // The top of a wall that shades this point stands towards the sun from it.
            const Vector3 caster = floor - kSun * (3.0f / -kSun.y);
            if (caster.z >= kLevel.min.z && caster.z <= kLevel.max.z && std::fabs(caster.x) <= kLevel.max.x)
                EXPECT_TRUE(InsideUnitCube(ToLightClip(fit->viewProjection, caster)));
        }
    }
}

TEST(ShadowFitTest, CoversWhatTheCameraSeesNotTheWholeLevel) {
    const auto fit = engine::FitShadowView(GameCamera(60), kLevel, kSun, kMapSize);
    ASSERT_TRUE(fit);
    // The view spans a few tens of metres of the 200 m level; the map's texels go there.
    const float width = fit->texelMetres * kMapSize;
    EXPECT_LT(width, 80.0f);
    EXPECT_GT(width, 20.0f);
    EXPECT_FALSE(InsideUnitCube(ToLightClip(fit->viewProjection, {0, 0, 180})));
    EXPECT_FALSE(InsideUnitCube(ToLightClip(fit->viewProjection, {0, 0, 5})));
}

TEST(ShadowFitTest, MovesInWholeTexelsSoEdgesDoNotCrawl) {
    const auto a = engine::FitShadowView(GameCamera(60), kLevel, kSun, kMapSize);
    const auto b = engine::FitShadowView(GameCamera(60.37f), kLevel, kSun, kMapSize);
    ASSERT_TRUE(a && b);
    ASSERT_FLOAT_EQ(a->texelMetres, b->texelMetres);
    // A fixed world point lands on the same place within a texel in both maps, shifted by whole texels.
    const Vector3 p(1.3f, 0, 66.6f);
    const float shiftX = (ToLightClip(a->viewProjection, p).x - ToLightClip(b->viewProjection, p).x) * 0.5f * kMapSize;
    const float shiftY = (ToLightClip(a->viewProjection, p).y - ToLightClip(b->viewProjection, p).y) * 0.5f * kMapSize;
    EXPECT_NEAR(shiftX, std::round(shiftX), 0.02f);
    EXPECT_NEAR(shiftY, std::round(shiftY), 0.02f);
}

TEST(ShadowFitTest, ACameraThatSeesNoneOfTheSceneGetsNoMap) {
    const Matrix4x4 lookingUp = Matrix4x4::Perspective(60, 0.5625f, 0.3f, 1000) *
                                Matrix4x4::WorldToView({0, 10, 50}, Quaternion::Euler(-80, 0, 0));
    EXPECT_FALSE(engine::FitShadowView(lookingUp, kLevel, kSun, kMapSize));
}

TEST(ShadowFitTest, ASceneSmallerThanTheViewIsCoveredWhole) {
    const WorldBox crate{{-0.5f, 0, 59.5f}, {0.5f, 1, 60.5f}};
    const auto fit = engine::FitShadowView(GameCamera(60), crate, kSun, kMapSize);
    ASSERT_TRUE(fit);
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? crate.max.x : crate.min.x, i & 2 ? crate.max.y : crate.min.y,
                             i & 4 ? crate.max.z : crate.min.z);
        EXPECT_TRUE(InsideUnitCube(ToLightClip(fit->viewProjection, corner))) << i;
    }
    EXPECT_LT(fit->texelMetres * kMapSize, 4.0f);
}

}  // namespace
