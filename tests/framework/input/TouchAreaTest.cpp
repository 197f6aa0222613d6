/*
 * Covers touch areas, which pass presses to subscribers of one static event, and the helpers that
 * convert viewport, screen and world positions to canvas positions. The touch tests write each
 * notification into a shared log and compare its order and its length. Because the event and the
 * pressed state are static, they outlive any single area, and listeners have to be unsubscribed
 * after each test.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/gameplay/input/CanvasPositioningExtensions.h"
#include "framework/gameplay/input/TouchArea.h"
#include "framework/input/JoystickFixture.h"

using engine::Vector3;
using PXGameplay::TouchArea;

namespace {

// Writes "<name>:down" / "<name>:up" for every notification into a shared log.
class PressListener : public engine::Behaviour {
public:
    std::string label;
    std::vector<std::string>* log = nullptr;
    void HandleInput(TouchArea::PressType press) {
        log->push_back(label + (press == TouchArea::PressType::DOWN ? ":down" : ":up"));
    }
    // Builds a fresh binding on each call. Subscribing and unsubscribing match because both bind
    // the same object and method.
    TouchArea::InputEvent Handler() { return TouchArea::InputEvent::Bind(this, &PressListener::HandleInput); }
};

class TouchAreaTest : public input_tests::TouchScreenTest {
protected:
    void SetUp() override {
        TouchScreenTest::SetUp();
        UseScreen(1000, 1000);
    }
    // Handlers come off the static event before the base class is torn down, or the event would
    // keep bindings to listeners of a finished test.
    void TearDown() override {
        for (PressListener* listener : m_listeners) TouchArea::Input.Unsubscribe(listener->Handler());
        TouchScreenTest::TearDown();
    }
    PressListener* Listen(const std::string& label) {
        auto* listener = Create(label)->AddComponent<PressListener>();
        listener->label = label;
        // The log belongs to the fixture, so the entries of several listeners land in one list and
        // their order can be compared.
        listener->log = &m_log;
        TouchArea::Input.Subscribe(listener->Handler());
        m_listeners.push_back(listener);
        return listener;
    }
    std::vector<std::string> m_log;
    std::vector<PressListener*> m_listeners;
};

using Log = std::vector<std::string>;

TEST_F(TouchAreaTest, PressesOnTheAreaReachEverySubscriberInOrder) {
    TouchArea::SendInputEvent(TouchArea::PressType::DOWN);  // nobody listens yet: nothing happens
    AddTouchArea("TouchArea");
    Listen("a");
    PressListener* b = Listen("b");
    Press({500, 500});
    EXPECT_TRUE(TouchArea::pressed());
    Release();
    EXPECT_FALSE(TouchArea::pressed());
    EXPECT_EQ(m_log, (Log{"a:down", "b:down", "a:up", "b:up"}));
    // The later press must reach a but no longer b, so removing one handler leaves the other in
    // place.
    TouchArea::Input.Unsubscribe(b->Handler());
    m_log.clear();
    Press({100, 100});
    EXPECT_EQ(m_log, (Log{"a:down"}));
}

// The first area is destroyed while pressed and cannot report the release itself. The new area has
// the transition flag, so it reports the up in its place and uses up the flag. One up in the log
// shows that the step and the release do not both send it.
TEST_F(TouchAreaTest, AreaThatReplacedThePressedOneReleasesThePressOnce) {
    TouchArea* first = AddTouchArea("StartScreenArea");
    Listen("joystick");
    Press({500, 500});
    engine::DestroyImmediate(&first->gameObject());  // the screen changes under the finger
    TouchArea* next = AddTouchArea("GameScreenArea");
    next->SetWorkInScreenTransition(true);
    Step();
    Release();
    EXPECT_EQ(m_log, (Log{"joystick:down", "joystick:up"}));
    EXPECT_FALSE(TouchArea::pressed());
    EXPECT_FALSE(next->workInScreenTransition()) << "only once per touch area";
}

// An area that sees its own press and release has no foreign press to finish, so its flag stays
// set. The extra step gives a second up the chance to appear.
TEST_F(TouchAreaTest, OwnReleaseIsDeliveredOnceAndKeepsTheTransitionFlag) {
    TouchArea* area = AddTouchArea("GameScreenArea");
    area->SetWorkInScreenTransition(true);
    Listen("joystick");
    Press({500, 500});
    Release();
    Step();
    EXPECT_EQ(m_log, (Log{"joystick:down", "joystick:up"}));
    EXPECT_TRUE(area->workInScreenTransition());
}

// Without the flag, the new area does not end a press that began on another one. No up is sent and
// the static pressed state stays true.
TEST_F(TouchAreaTest, AreaWithoutTheTransitionFlagLeavesAForeignPressAlone) {
    TouchArea* first = AddTouchArea("StartScreenArea");
    Listen("joystick");
    Press({500, 500});
    engine::DestroyImmediate(&first->gameObject());
    AddTouchArea("GameScreenArea");
    Release();
    EXPECT_EQ(m_log, (Log{"joystick:down"}));
    EXPECT_TRUE(TouchArea::pressed());
}

class CanvasPositioningTest : public input_tests::TouchScreenTest {};

TEST_F(CanvasPositioningTest, ViewportAndScreenPositionsAreMeasuredFromTheCanvasCentre) {
    UseScreen(1000, 2000);
    // A reference of 500 x 1000 on a 1000 x 2000 screen gives a canvas of 500 x 1000 units, so two
    // pixels make one unit. A conversion that forgot the scale would give doubled results.
    m_canvasObject->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({500, 1000});
    ASSERT_NEAR(m_canvas->size().x, 500.0f, 1e-3f);
    struct Case {
        Vector3 viewport;
        Vector3 canvas;
    };
    // For viewport (0.75, 0.25), x is (0.75 - 0.5) * 500 = 125 and y is (0.25 - 0.5) * 1000 =
    // -250. The case with z 7 shows that depth is dropped.
    for (const Case c : {Case{{0.5f, 0.5f, 0}, {0, 0, 0}}, Case{{0, 0, 0}, {-250, -500, 0}},
                         Case{{1, 1, 7}, {250, 500, 0}}, Case{{0.75f, 0.25f, 0}, {125, -250, 0}}}) {
        SCOPED_TRACE(testing::Message() << "viewport (" << c.viewport.x << ", " << c.viewport.y << ")");
        const Vector3 fromViewport = CanvasPositioningExtensions::ViewportToCanvasPosition(*m_canvas, c.viewport);
        // The same point in pixels, so both conversions must agree on one expected value.
        const Vector3 screen(c.viewport.x * 1000.0f, c.viewport.y * 2000.0f, 0);
        const Vector3 fromScreen = CanvasPositioningExtensions::ScreenToCanvasPosition(*m_canvas, screen);
        for (const Vector3& actual : {fromViewport, fromScreen}) {
            EXPECT_NEAR(actual.x, c.canvas.x, 1e-3f);
            EXPECT_NEAR(actual.y, c.canvas.y, 1e-3f);
            EXPECT_EQ(actual.z, 0.0f);
        }
    }
}

TEST_F(CanvasPositioningTest, WorldPositionsGoThroughTheGivenOrTheMainCamera) {
    UseScreen(1000, 1000);
    // No camera is passed and no main camera exists yet, so there is nothing to project with and
    // the call throws.
    EXPECT_THROW(CanvasPositioningExtensions::WorldToCanvasPosition(*m_canvas, {0, 0, 5}), std::logic_error);
    engine::GameObject* mainObject = Create("Main Camera");
    // The tag is what makes this camera the fallback when a call names none.
    mainObject->SetTag("MainCamera");
    const engine::Camera* mainCamera = mainObject->AddComponent<engine::Camera>();
    engine::GameObject* sideObject = Create("Side Camera");
    sideObject->transform().SetPosition({-10, 0, 0});
    const engine::Camera* sideCamera = sideObject->AddComponent<engine::Camera>();

    const Vector3 ahead(0, 0, 5);
    const Vector3 centred = CanvasPositioningExtensions::WorldToCanvasPosition(*m_canvas, ahead);
    EXPECT_NEAR(centred.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centred.y, 0.0f, 1e-3f);
    const Vector3 right = CanvasPositioningExtensions::WorldToCanvasPosition(*m_canvas, {1, 0, 5}, mainCamera);
    // The expected value takes the two steps apart: the camera projects to the viewport, then the
    // viewport is mapped to the canvas.
    const Vector3 expected =
        CanvasPositioningExtensions::ViewportToCanvasPosition(*m_canvas, mainCamera->WorldToViewportPoint({1, 0, 5}));
    EXPECT_GT(right.x, 0.0f);
    EXPECT_NEAR(right.x, expected.x, 1e-3f);
    // The side camera stands at x -10, so a point at x -10 lies straight ahead of it and lands in
    // the centre. Through the main camera it would be far to the left.
    const Vector3 seenFromSide = CanvasPositioningExtensions::WorldToCanvasPosition(*m_canvas, {-10, 0, 5}, sideCamera);
    EXPECT_NEAR(seenFromSide.x, 0.0f, 1e-3f);
}

TEST_F(CanvasPositioningTest, RandomVisiblePointLiesInTheMainCamerasViewWithTheGivenZ) {
    UseScreen(1000, 1000);
    engine::GameObject* mainObject = Create("Main Camera");
    mainObject->SetTag("MainCamera");
    mainObject->transform().SetPosition({3, 4, -10});
    const engine::Camera* camera = mainObject->AddComponent<engine::Camera>();
    // The point is random, so the bounds are checked on 20 samples and not on one exact value.
    for (int i = 0; i < 20; ++i) {
        const Vector3 point = CanvasPositioningExtensions::GetRandomVisableWorldPoint(2.5f);
        EXPECT_EQ(point.z, 2.5f);
        Vector3 onNearPlane = point;
        // The returned z is simply the one asked for. For the view check it is replaced by the
        // depth that viewport z 0 maps to, and the camera then projects the point from there.
        onNearPlane.z = camera->ViewportToWorldPoint({0.5f, 0.5f, 0}).z;
        const Vector3 viewport = camera->WorldToViewportPoint(onNearPlane);
        // The small margin allows for rounding when a point lies right on the edge of the view.
        EXPECT_GE(viewport.x, -1e-3f);
        EXPECT_LE(viewport.x, 1.0f + 1e-3f);
        EXPECT_GE(viewport.y, -1e-3f);
        EXPECT_LE(viewport.y, 1.0f + 1e-3f);
    }
}

}  // namespace
