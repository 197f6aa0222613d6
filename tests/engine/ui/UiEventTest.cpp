/*
 * Runs the UI from end to end without a window: a canvas with a scaler, images and buttons laid
 * out by world steps, and simulated pointers that the event system turns into hits, clicks,
 * selection and press events. Layout and pointer input take effect during a step, so tests step
 * after building elements and after pressing or releasing. Positions given to elements are canvas
 * units from the canvas centre, while pointers use screen pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/HeadlessFixture.h"

using engine::GameObject;
using engine::Vector2;
using testing_support::HeadlessTest;

namespace {

// Handles presses and releases but no clicks, so the tests can see which object each of the two
// events reaches.
class PressCounter : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    int downs = 0, ups = 0;
    void OnPointerDown(const engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(const engine::PointerEventData&) override { ++ups; }
};

class UiEventTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // With the 500 x 1000 reference this makes 2 pixels a unit, so a box centred at (-100, 0)
        // has its middle at pixel (300, 1000).
        engine::Screen::SetSize(1000, 2000);
        Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvasObject = Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
        auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution({500, 1000});
    }
    // A square image of `size` canvas units centred at `centre` (canvas units from the centre).
    GameObject* Box(const std::string& name, Vector2 centre, Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = Create(name, parent ? parent : canvasObject);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        go->AddComponent<engine::Image>();
        return go;
    }
    // Press and release are stepped separately, so the event system sees the pointer down for one
    // frame before it goes up.
    void Tap(Vector2 at) {
        PressPointer(at);
        Step();
        ReleasePointer();
        Step();
    }
    GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(UiEventTest, CanvasScalesToTheScreenBlendingWidthAndHeight) {
    struct Case {
        int w, h;
        float match, factor;
    };
    auto* scaler = canvasObject->GetComponent<engine::CanvasScaler>();
    // On the square screen the width ratio is 2000 / 500 = 4 and the height ratio 2000 / 1000 = 2.
    // Match 0 takes the first, 1 the second, and 0.5 their geometric mean, the square root of 8.
    for (const Case c : {Case{1000, 2000, 0.0f, 2.0f}, Case{2000, 2000, 0.0f, 4.0f}, Case{2000, 2000, 1.0f, 2.0f},
                         Case{2000, 2000, 0.5f, 2.8284271f}}) {
        engine::Screen::SetSize(c.w, c.h);
        scaler->SetMatchWidthOrHeight(c.match);
        // Read without a step: both values must already follow the new screen size and match.
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        EXPECT_NEAR(canvas->size().x, c.w / c.factor, 1e-2f);
    }
}

TEST_F(UiEventTest, InALandscapeScreenTheCanvasStaysInsideThePortraitGameView) {
    // A 2000 x 1000 screen with a 1:2 game view: the view is 500 x 1000 pixels from x = 750.
    engine::Screen::SetSize(2000, 1000);
    engine::Screen::SetGameViewAspect(0.5f);
    // A corner button of the 500 x 1000 reference layout, 100 units square, at its top right.
    GameObject* corner = Box("corner", {200, 450}, {100, 100});
    Step();
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
    EXPECT_NEAR(canvas->size().x, 500.0f, 1e-3f);
    // The middle of the view, 750 + 250, which is also the middle of the screen.
    EXPECT_NEAR(canvasObject->transform().position().x, 1000.0f, 1e-3f);
    auto hitAt = [](Vector2 p) {
        auto* g = engine::EventSystem::RaycastTop(p);
        return g ? g->gameObject().name() : std::string("none");
    };
    // The button's centre in pixels at scale 1: 1000 + 200 and 500 + 450.
    EXPECT_EQ(hitAt({1200, 950}), "corner");  // the game view's top right
    EXPECT_EQ(hitAt({1950, 950}), "none");    // the screen's top right is in the bar
    const engine::Rect view = engine::Screen::gameView();
    const auto* rect = corner->GetComponent<engine::RectTransform>();
    // The button's own top right corner in world space, which must not pass the view's edges at x
    // = 1250 and y = 1000.
    const engine::Vector3 topRight = corner->transform().TransformPoint({rect->rect().xMax(), rect->rect().yMax(), 0});
    EXPECT_LE(topRight.x, view.xMax() + 1e-3f);
    EXPECT_LE(topRight.y, view.yMax() + 1e-3f);
}

TEST_F(UiEventTest, RaycastHitsTheTopMostElementAndFollowsSiblingOrder) {
    GameObject* back = Box("back", {0, 0}, {200, 200});
    GameObject* front = Box("front", {50, 0}, {200, 200});
    Step();  // layout
    // Canvas units are 2 px here; the canvas centre is (500, 1000).
    auto hitAt = [](Vector2 p) {
        auto* g = engine::EventSystem::RaycastTop(p);
        return g ? g->gameObject().name() : std::string("none");
    };
    // In pixels back spans x from 300 to 700 and front from 400 to 800. At 500 they overlap and
    // the later sibling wins; 320 and 790 each lie in one only, and 900 in neither.
    EXPECT_EQ(hitAt({500, 1000}), "front");
    EXPECT_EQ(hitAt({320, 1000}), "back");
    EXPECT_EQ(hitAt({790, 1000}), "front");
    EXPECT_EQ(hitAt({900, 1000}), "none");
    // From here on there is no step between change and query: sibling order, raycast target and
    // active state are to count at once.
    front->transform().SetAsFirstSibling();
    EXPECT_EQ(hitAt({500, 1000}), "back");
    back->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // An image that is no raycast target lets the ray through to what lies behind it.
    EXPECT_EQ(hitAt({500, 1000}), "front");
    front->SetActive(false);
    EXPECT_EQ(hitAt({500, 1000}), "none");
}

TEST_F(UiEventTest, AClickNeedsThePressAndTheReleaseOnTheSameButtonAndSelectsIt) {
    GameObject* a = Box("a", {-100, 0}, {100, 100});
    GameObject* b = Box("b", {100, 0}, {100, 100});
    auto* buttonA = a->AddComponent<engine::Button>();
    b->AddComponent<engine::Button>();
    int clicks = 0;
    buttonA->onClick().AddListener([&] { ++clicks; });
    Step();
    // The buttons cover x from 200 to 400 and from 600 to 800, so these are their centres.
    const Vector2 onA{300, 1000}, onB{700, 1000};

    Tap(onA);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), a);

    PressPointer(onA);
    Step();
    // The pointer moves to the other button and is released within one step; neither the press on
    // a nor the release on b may count as a click of a.
    MovePointer(onB);
    ReleasePointer();
    Step();
    EXPECT_EQ(clicks, 1) << "released over another button";

    buttonA->SetInteractable(false);
    Tap(onA);
    EXPECT_EQ(clicks, 1);

    // A tap on empty canvas, far below both buttons, clears the selection.
    Tap({500, 100});
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), nullptr);
}

// A control whose handler throws is reported once and the frame's other pointer events still go out.
TEST_F(UiEventTest, AThrowingClickHandlerIsLoggedAndTheOtherFingersClickStillArrives) {
    // Lets the world log an exception from a handler instead of passing it on to the test, which
    // the check for no throw below relies on.
    engine::World::Get().SetRethrowExceptions(false);
    GameObject* broken = Box("Continue", {-100, 0}, {100, 100});
    GameObject* fine = Box("Settings", {100, 0}, {100, 100});
    broken->AddComponent<engine::Button>()->onClick().AddListener([] { throw std::runtime_error("no such level"); });
    int clicks = 0;
    fine->AddComponent<engine::Button>()->onClick().AddListener([&] { ++clicks; });
    Step();
    PressPointer({300, 1000}, 0);
    PressPointer({700, 1000}, 1);
    Step();
    ReleasePointer(0);
    // Both fingers go up before the same step, so the throwing click and the good one are handled
    // in one frame.
    ReleasePointer(1);

    // Opened only now, so the exact comparison of lines covers nothing but the step that handles
    // the clicks.
    engine::LogCapture log(true);
    EXPECT_NO_THROW(Step());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.lines(), (std::vector<engine::LogLine>{
                               {engine::LogLevel::Error, "Exception in the click of 'Continue': no such level"}}));
}

TEST_F(UiEventTest, PressHandlersBubbleUpAndTheReleaseGoesToThePressedElement) {
    GameObject* area = Box("area", {0, 0}, {400, 400});
    auto* counter = area->AddComponent<PressCounter>();
    // The child covers the middle of the area and has no handler of its own, so the press lands on
    // it and has to travel up to the counter.
    Box("decoration", {0, 0}, {50, 50}, area);
    Step();
    PressPointer({500, 1000});
    Step();
    // The area covers x from 100 to 900 and y from 600 to 1400, so the release happens outside it,
    // yet it must still reach the object that took the press.
    MovePointer({10, 10});
    ReleasePointer();
    Step();
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 1);
}

TEST_F(UiEventTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* box = Box("box", {10, 20}, {50, 50});
    auto* rt = box->GetComponent<engine::RectTransform>();
    Step();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20));
    // With the anchor at the parent's centre, local and anchored position agree, so a move made
    // through the transform must be taken over as the new anchored position, not undone by the
    // layout.
    box->transform().SetLocalPosition({-30, 40, 0});
    Step();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-30, 40));
    // Anchor changes work at once: the position below is read without a step, as (-250 + 25, -500
    // + 25).
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition({25, 25});
    // Bottom-left anchor of a 500 x 1000 canvas is (-250, -500) from its centre.
    EXPECT_EQ(box->transform().localPosition(), engine::Vector3(-225, -475, 0));
}

TEST_F(UiEventTest, TheLayoutPassPlacesEveryElementInItsParentsCurrentRectangle) {
    // A stretched panel 100 units inside the canvas, an element pinned 10 units inside its top
    // right, a nested canvas covering the panel with an element at its top right, and an element
    // under a plain object, whose rectangle is empty.
    GameObject* panel = Create("panel", canvasObject);
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    panelRect->SetAnchorMin({0, 0});
    panelRect->SetAnchorMax({1, 1});
    // On a stretched rectangle the size delta is added to the parent's size: 500 x 1000 becomes
    // 400 x 900, with 50 units free on each side.
    panelRect->SetSizeDelta({-100, -100});
    auto anchoredAt = [](GameObject* go, Vector2 anchor, Vector2 pivot, Vector2 size, Vector2 position) {
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    };
    GameObject* corner = Create("corner", panel);
    anchoredAt(corner, {1, 1}, {1, 1}, {50, 50}, {-10, -10});
    GameObject* nested = Create("nested", panel);
    auto* nestedRect = anchoredAt(nested, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The helper sets both anchors to one point; moving the upper one to the far corner stretches
    // the nested canvas over the whole panel.
    nestedRect->SetAnchorMax({1, 1});
    nested->AddComponent<engine::Canvas>();
    GameObject* inNested = Create("inNested", nested);
    anchoredAt(inNested, {1, 1}, {0.5f, 0.5f}, {20, 20}, {0, 0});
    GameObject* loose = Create("loose", Create("group", panel));
    anchoredAt(loose, {1, 1}, {0.5f, 0.5f}, {20, 20}, {5, 5});

    struct Case {
        const char* change;
        std::function<void()> apply;
        engine::Vector3 corner, inNested;
    };
    // The 500 x 1000 canvas makes the panel 400 x 900; a square screen makes the canvas 500 x 500;
    // then the panel shrinks to 200 x 200. Only the layout pass moves the elements inside.
    const Case cases[] = {
        {"first layout", [] {}, {190, 440, 0}, {200, 450, 0}},
        {"square screen", [] { engine::Screen::SetSize(2000, 2000); }, {190, 190, 0}, {200, 200, 0}},
        {"smaller panel",
         [&] {
             panelRect->SetSizeDelta({-300, -300});
         },
         {90, 90, 0},
         {100, 100, 0}},
    };
    // The changes build on each other, so the order of the cases matters: the smaller panel is
    // measured on the square screen, 500 - 300 = 200 units wide. Half of that puts the nested
    // element at 100, and the inset of 10 puts the corner element at 90.
    for (const Case& c : cases) {
        c.apply();
        Step();
        // The loose element stays at its anchored (5, 5) throughout, since an anchor in an empty
        // rectangle adds nothing.
        for (const auto& [object, wanted] : {std::pair{corner, c.corner}, std::pair{inNested, c.inNested},
                                             std::pair{loose, engine::Vector3(5, 5, 0)}}) {
            const engine::Vector3 local = object->transform().localPosition();
            EXPECT_NEAR(local.x, wanted.x, 1e-3f) << c.change << ": " << object->name();
            EXPECT_NEAR(local.y, wanted.y, 1e-3f) << c.change << ": " << object->name();
        }
    }
}

}  // namespace
