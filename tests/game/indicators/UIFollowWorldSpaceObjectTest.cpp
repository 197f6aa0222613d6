/*
 * Checks that UIFollowWorldSpaceObject keeps a UI element over a world-space target. The fixture
 * sets up a tilted camera, a canvas and a target; each test attaches a follower, runs a frame and
 * compares the element's local position with what CanvasPositioningExtensions computes for the
 * same target and canvas. The canvas may be given to the follower or left to come from
 * ScreenManager.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/gameplay/input/CanvasPositioningExtensions.h"
#include "framework/ui/ScreenManager.h"
#include "game/indicators/UIFollowWorldSpaceObject.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Vector3;

class UIFollowWorldSpaceObjectTest : public testing_support::HeadlessTest {
protected:
    // The camera sits above and behind the origin, looking down at it, so moving the target in
    // depth also shifts its place on the canvas. The reference resolution used by MakeCanvas, 540
    // x 960, has the same 9:16 shape as this screen at half the size.
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        engine::GameObject* camera = Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform().SetPosition({0, 8, -10});
        camera->transform().LookAt(Vector3::zero());
        m_canvas = MakeCanvas("Canvas");
        m_target = Create("Target");
        m_target->transform().SetPosition({2, 0, 3});
    }

    engine::Canvas* MakeCanvas(const std::string& name) {
        engine::GameObject* canvas = Create(name);
        canvas->AddComponent<engine::RectTransform>();
        auto* component = canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({540, 960});
        return component;
    }

    // The element is parented to m_canvas whichever canvas is passed. Passing null skips
    // SetCanvas, which leaves the follower to find a canvas itself.
    UIFollowWorldSpaceObject* MakeFollower(engine::Canvas* canvas) {
        engine::GameObject* element = Create("Label", &m_canvas->gameObject());
        element->AddComponent<engine::RectTransform>();
        auto* follower = element->AddComponent<UIFollowWorldSpaceObject>();
        follower->SetTarget(&m_target->transform());
        if (canvas) follower->SetCanvas(canvas);
        return follower;
    }

    Vector3 CanvasPoint(const engine::Canvas& canvas) const {
        return CanvasPositioningExtensions::WorldToCanvasPosition(canvas, m_target->transform().position());
    }

    engine::Canvas* m_canvas = nullptr;
    engine::GameObject* m_target = nullptr;
};

TEST_F(UIFollowWorldSpaceObjectTest, StaysOverTheTargetWithItsOffsetAndStopsWhenToldTo) {
    UIFollowWorldSpaceObject* follower = MakeFollower(m_canvas);
    follower->SetOffset({15, -20});
    Step();
    Vector3 expected = CanvasPoint(*m_canvas);
    Vector3 placed = follower->transform().localPosition();
    EXPECT_NEAR(placed.x, expected.x + 15, 1e-3f);
    EXPECT_NEAR(placed.y, expected.y - 20, 1e-3f);
    EXPECT_EQ(placed.z, 0.0f);

    // Moving the target after the first placement shows that the position is worked out again on
    // later frames, with the offset still applied.
    m_target->transform().SetPosition({-3, 1, 6});
    Step();
    expected = CanvasPoint(*m_canvas);
    placed = follower->transform().localPosition();
    EXPECT_NEAR(placed.x, expected.x + 15, 1e-3f);
    EXPECT_NEAR(placed.y, expected.y - 20, 1e-3f);

    follower->SetFollow(false);
    m_target->transform().SetPosition({4, 0, 0});
    Step();
    // `placed` still holds the position from before SetFollow(false), so exact equality means the
    // element was not touched at all.
    EXPECT_EQ(follower->transform().localPosition(), placed) << "no longer following";
}

TEST_F(UIFollowWorldSpaceObjectTest, WithoutACanvasItUsesTheScreenStacksRootCanvas) {
    engine::Canvas* root = MakeCanvas("Root canvas");
    // Replaces the 540 x 960 set by MakeCanvas, so the same world point gets different coordinates
    // on the two canvases.
    root->GetComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    PXUserInterface::ScreenManager::Instance()->SetRootCanvas(root);
    UIFollowWorldSpaceObject* follower = MakeFollower(nullptr);
    Step();
    const Vector3 expected = CanvasPoint(*root);
    EXPECT_NEAR(follower->transform().localPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(follower->transform().localPosition().y, expected.y, 1e-3f);
    // Guards the test itself: if both canvases gave the same point, the checks above would pass
    // whichever canvas was used.
    EXPECT_GT(std::abs(CanvasPoint(*m_canvas).x - expected.x), 1.0f) << "the two canvases place differently";
}

}  // namespace
