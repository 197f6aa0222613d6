/*
 * Checks how a camera maps between world, viewport and screen space, how its pixel rectangle and
 * rays are derived, and which camera counts as the main one. The fixture creates an untagged
 * camera on a screen of fixed size, and the expected numbers follow from that aspect and a 90
 * degree field of view. Projection tests move or rotate that camera through its transform and
 * compare points, matrices or rays with each other or with hand-computed values. The main camera
 * tests add further objects and change their tags, enabled state and lifetime.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector4.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Camera;
using engine::Rect;
using engine::Vector3;

// Uses non-fatal checks, so one failure still reports the other two components along with the
// whole vector.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << actual;
}

// A 90° camera on an 800 x 600 screen: tan(45°) = 1, so a point at depth d sits on the viewport's
// top edge at height d and on its right edge at d * 4/3.
class CameraTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Screen::SetSize(800, 600);
        m_camera = Create("Camera")->AddComponent<Camera>();
        m_camera->SetFieldOfView(90.0f);
    }
    Camera* m_camera = nullptr;
};

struct ViewportCase {
    const char* where;
    Vector3 world;
    Vector3 viewport;
};

TEST_F(CameraTest, WorldToViewportPointPlacesPointsAroundTheViewDirection) {
    // At depth 10 the view reaches 10 * 4/3 = 13.33 sideways, so x = 5 lies 0.375 of the way to
    // the edge and lands at 0.5 + 0.1875 = 0.6875. With depth -10 the division flips the sign, so
    // the same x gives 0.3125 and y = 5 gives 0.25 instead of 0.75.
    const ViewportCase cases[] = {
        {"ahead", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"left", {-5, 0, 10}, {0.5f - 0.5f * 5.0f / (10 * 4.0f / 3.0f), 0.5f, 10}},
        {"right", {5, 0, 10}, {0.5f + 0.5f * 5.0f / (10 * 4.0f / 3.0f), 0.5f, 10}},
        {"above", {0, 5, 10}, {0.5f, 0.75f, 10}},
        {"below", {0, -5, 10}, {0.5f, 0.25f, 10}},
        {"right edge", {40.0f / 3.0f, 0, 10}, {1.0f, 0.5f, 10}},
        {"off the top", {0, 20, 10}, {0.5f, 1.5f, 10}},
        // Behind the camera the depth is negative and the projection is mirrored.
        {"behind", {0, 0, -10}, {0.5f, 0.5f, -10}},
        {"behind, to the right", {5, 5, -10}, {0.5f - 0.5f * 5.0f / (10 * 4.0f / 3.0f), 0.25f, -10}},
    };
    for (const auto& c : cases) {
        // Adds the case name to any failure below, which would otherwise not say which entry of
        // the table was being checked.
        SCOPED_TRACE(c.where);
        ExpectNear(m_camera->WorldToViewportPoint(c.world), c.viewport);
    }
}

TEST_F(CameraTest, ProjectionFollowsTheCameraPose) {
    auto& t = m_camera->transform();
    t.SetPosition({3, 2, 1});
    t.SetRotation(engine::Quaternion::Euler(0, 90, 0));
    const Vector3 ahead = t.position() + t.forward() * 8.0f;
    ExpectNear(m_camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 8});
    // The offset uses the camera's own right and up axes, so it stays in the plane at depth 8. Two
    // units up out of a half-height of 8 gives y = 0.5 + 0.125 = 0.625.
    const Vector3 v = m_camera->WorldToViewportPoint(ahead + t.right() * 2.0f + t.up() * 2.0f);
    EXPECT_GT(v.x, 0.5f);
    EXPECT_NEAR(v.y, 0.5f + 0.5f * 2.0f / 8.0f, 1e-4f);
    EXPECT_LT(m_camera->WorldToViewportPoint(t.position() - t.forward()).z, 0.0f);
}

TEST_F(CameraTest, ViewportAndWorldConversionsInvertEachOther) {
    auto& t = m_camera->transform();
    t.SetPosition({1, 10, -8});
    t.SetRotation(engine::Quaternion::Euler(40, 15, 0));
    const Vector3 points[] = {{0, 0, 0}, {4, -1, 6}, {-7, 3, 20}};
    for (const Vector3& p : points) {
        // The z of a projected point carries its depth, and the inverse needs it to pick one point
        // on the line of sight. The tolerance is wider than the default because a round trip adds
        // up the rounding of two conversions.
        ExpectNear(m_camera->ViewportToWorldPoint(m_camera->WorldToViewportPoint(p)), p, 1e-3f);
        ExpectNear(m_camera->ScreenToWorldPoint(m_camera->WorldToScreenPoint(p)), p, 1e-3f);
    }
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheViewportProjection) {
    auto& t = m_camera->transform();
    t.SetPosition({2, 5, -3});
    t.SetRotation(engine::Quaternion::Euler(20, -30, 0));
    const Vector3 p{1, 1, 6};
    // Column-vector order: the world point goes to camera space first and is projected second.
    // Swapping the two matrices would give a different result.
    const engine::Vector4 clip =
        m_camera->projectionMatrix() * (m_camera->worldToCameraMatrix() * engine::Vector4(p, 1.0f));
    const Vector3 v = m_camera->WorldToViewportPoint(p);
    // Dividing by w yields coordinates from -1 to 1, and (n + 1) / 2 maps them to the viewport's 0
    // to 1. For example, -1 becomes 0 and 0 becomes 0.5.
    EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, v.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f, v.y, 1e-4f);
    // w equals the distance along the view direction, the same value the viewport point returns as
    // z, and not the depth-buffer value.
    EXPECT_NEAR(clip.w, v.z, 1e-4f);
}

TEST_F(CameraTest, ScreenPointsHonourTheViewportRect) {
    // The right half of the screen: 400 x 600 pixels starting at x = 400.
    m_camera->SetRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    const Rect pixels = m_camera->pixelRect();
    EXPECT_EQ(pixels, Rect(400, 0, 400, 600));
    EXPECT_FLOAT_EQ(m_camera->aspect(), 400.0f / 600.0f);

    // A point straight ahead lands in the middle of the camera's own rectangle, 400 + 400 / 2 =
    // 600, and not at the screen's middle of 400.
    ExpectNear(m_camera->WorldToScreenPoint({0, 0, 10}), {600, 300, 10});
    // The viewport's right edge lies at depth * aspect; it must land on the screen's right edge.
    ExpectNear(m_camera->WorldToScreenPoint({10 * 400.0f / 600.0f, 10, 10}), {800, 600, 10}, 1e-2f);
    // Screen pixels are taken relative to the rectangle: (400 - 400) / 400 = 0 and 150 / 600 =
    // 0.25. The depth of 2 passes through unchanged.
    ExpectNear(m_camera->ScreenToViewportPoint({400, 150, 2}), {0, 0.25f, 2});
}

TEST_F(CameraTest, PixelRectIsClippedToTheScreen) {
    // The rectangle spans -0.25 to 0.25 across and 0.5 to 1.5 up. Clipped to 0..1 it leaves a
    // quarter of 800 and half of 600, so 200 x 300 pixels from y = 300.
    m_camera->SetRect(Rect(-0.25f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(m_camera->pixelRect(), Rect(0, 300, 200, 300));
}

TEST_F(CameraTest, RaysLeaveTheNearPlaneThroughThePoint) {
    auto& t = m_camera->transform();
    t.SetPosition({0, 4, 0});
    const engine::Ray centre = m_camera->ScreenPointToRay({400, 300, 0});
    // The camera sits at z = 0 and looks along +z, so a ray that starts on the near plane begins
    // at the near distance, not at the camera's position.
    ExpectNear(centre.origin, {0, 4, m_camera->nearClipPlane()});
    ExpectNear(centre.direction, {0, 0, 1});
    const engine::Ray corner = m_camera->ViewportPointToRay({1, 1, 0});
    // Points along a ray through a viewport corner share that corner's viewport x and y, so
    // projecting one of them back checks the direction without computing it by hand.
    const Vector3 far = m_camera->WorldToViewportPoint(corner.GetPoint(10.0f));
    EXPECT_NEAR(far.x, 1.0f, 1e-4f);
    EXPECT_NEAR(far.y, 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";

    // The disabled and the inactive camera are created before the valid ones. A lookup that
    // ignored either flag would return one of them instead of the expected camera.
    auto* disabled = Create("Disabled")->AddComponent<Camera>();
    disabled->gameObject().SetTag("MainCamera");
    disabled->SetEnabled(false);
    auto* inactive = Create("Inactive")->AddComponent<Camera>();
    inactive->gameObject().SetTag("MainCamera");
    inactive->gameObject().SetActive(false);
    auto* first = Create("First")->AddComponent<Camera>();
    first->gameObject().SetTag("MainCamera");
    auto* second = Create("Second")->AddComponent<Camera>();
    second->gameObject().SetTag("MainCamera");

    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Enabling it last still puts it ahead of the second camera, so precedence does not go by
    // which camera was enabled most recently.
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);

    engine::DestroyImmediate(&disabled->gameObject());
    EXPECT_EQ(Camera::main(), second);
    // Unlike the immediate destroy above, whose effect is checked at once, this one is given a
    // frame before the lookup.
    engine::Destroy(&second->gameObject());
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MainIgnoresTemplatesButFindsTheirLiveCopies) {
    const auto roots = engine::SceneReader::ReadObjects(
        nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Prefab", "tag": "MainCamera",
            "components": [{"type": "Camera", "m_fieldOfView": 50}]}]})"),
        "inline prefab");
    EXPECT_EQ(Camera::main(), nullptr) << "a template is never the main camera";

    // The copy has to take over the tag as well as the component for the lookup to find it, and
    // the field of view of 50 shows that the serialized value came along.
    engine::GameObject* copy = engine::Instantiate(*roots.front());
    ASSERT_EQ(Camera::main(), copy->GetComponent<Camera>());
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView(), 50.0f);
}

}  // namespace
