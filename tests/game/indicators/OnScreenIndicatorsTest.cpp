/*
 * Runs OnScreenIndicators headlessly against a known camera and checks where, when and how its
 * markers appear. Each test builds the component from JSON settings, registers targets through the
 * static AddTarget, moves those targets in world space and advances frames with Step. It then
 * reads the result from the component's target entries and the marker's transform. Expected
 * repeats the screen-to-area arithmetic independently, so placements are compared with computed
 * points rather than with stored ones. The component must exist before AddTarget is called,
 * because targets added earlier are ignored.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/indicators/OnScreenIndicators.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Vector3;

constexpr float RW = 800.0f;  // the indicator area, inside a 1000 x 500 screen
constexpr float RH = 400.0f;

// A 1000 x 500 screen seen by a main camera at the origin looking along +z, and the indicators on
// an 800 x 400 area at the centre of a screen canvas, configured by the given settings.
class OnScreenIndicatorsTest : public testing_support::HeadlessTest {
protected:
    // The base set-up runs first because Create needs its world. Show is called before an instance
    // exists: Show and Hide are static, so a Hide from one test could otherwise carry over into
    // the next. The screen size is fixed at 2:1, which the projected numbers in the tests depend
    // on.
    void SetUp() override {
        HeadlessTest::SetUp();
        OnScreenIndicators::Show();
        engine::Screen::SetSize(1000, 500);
        engine::GameObject* camera = Create("Main Camera");
        camera->SetTag("MainCamera");
        m_camera = camera->AddComponent<engine::Camera>();
    }

    // Takes extra serialized fields and merges them into the component's entry, so a test names
    // only the settings it changes. The settings parameter is taken by value because the type and
    // the marker reference are written into it here. The reference {"object", 4} points at the id
    // of the Marker object in the document below.
    OnScreenIndicators& MakeIndicators(nlohmann::json settings = nlohmann::json::object()) {
        settings["type"] = "OnScreenIndicators";
        settings["m_indicatorModel"] = {{"object", 4}};
        // The parent ids make the tree Canvas > Area > Indicators, with Marker directly under
        // Canvas. Marker is inactive, so the model itself does not show. The Indicators rect has
        // zero size, so its local origin is the centre of the 800 x 400 area, which is why the
        // expected positions are measured from that centre.
        const nlohmann::json document = {
            {"objects",
             {{{"id", 1}, {"name", "Canvas"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}}},
              {{"id", 2},
               {"name", "Area"},
               {"parent", 1},
               {"components", {{{"type", "RectTransform"}, {"m_SizeDelta", {RW, RH}}}}}},
              {{"id", 3},
               {"name", "Indicators"},
               {"parent", 2},
               {"components", {{{"type", "RectTransform"}, {"m_SizeDelta", {0, 0}}}, settings}}},
              {{"id", 4},
               {"name", "Marker"},
               {"parent", 1},
               {"active", false},
               {"components", {{{"type", "RectTransform"}, {"m_SizeDelta", {40, 40}}}, {{"type", "Image"}}}}}}}};
        // ReadObjects yields the root objects, and front() is the Canvas because it is the only
        // object without a parent. The path passed to Find starts below the Canvas, so renaming
        // Area or Indicators in the document breaks this lookup.
        engine::GameObject* canvas =
            engine::Instantiate(*engine::SceneReader::ReadObjects(document, "inline UI").front());
        return *canvas->transform().Find("Area/Indicators")->GetComponent<OnScreenIndicators>();
    }

    // A target at a world position, facing along `forward`.
    engine::GameObject* Target(const Vector3& position, const Vector3& forward = Vector3::forward()) {
        engine::GameObject* target = Create("Target");
        target->transform().SetPosition(position);
        target->transform().SetForward(forward);
        return target;
    }

    // Where the indicator for a screen point goes, relative to the area's centre.
    Vector3 Expected(const Vector3& world, float edge = 50.0f) const {
        // Scales screen pixels to area units, clamps them inside the edge buffer and moves the
        // origin to the centre. For the viewport point (0.25, 0.75) the screen point is (250,
        // 375), which becomes (200, 300) in the area and (-200, 100) from its centre. The default
        // edge of 50 limits the result to ±350 in x and ±150 in y.
        const Vector3 s = m_camera->WorldToScreenPoint(world);
        const auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
        return {clamp(s.x * RW / 1000.0f, edge, RW - edge) - RW / 2, clamp(s.y * RH / 500.0f, edge, RH - edge) - RH / 2,
                0};
    }
    // The depth of 10 matches the z used for the off-screen targets, so moving a target on or off
    // screen changes only its x and y.
    Vector3 OnScreen(float vx, float vy) const { return m_camera->ViewportToWorldPoint({vx, vy, 10}); }

    // Uses at(), so a missing entry throws instead of reading past the list. The reference is only
    // good while the entry's indicator lives, so a test that removes a target has to hold a Ref
    // instead.
    static engine::GameObject& Indicator(const OnScreenIndicators& indicators, std::size_t index = 0) {
        return *indicators.targetData().at(index).indicator.Get();
    }
    static void ExpectAt(const engine::GameObject& indicator, const Vector3& expected) {
        const Vector3 actual = indicator.transform().localPosition();
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_EQ(actual.z, 0.0f);
    }

    engine::Camera* m_camera = nullptr;
};

TEST_F(OnScreenIndicatorsTest, AnOffScreenTargetSlidesToTheRightBorderAndJumpsAfterBeingOnScreen) {
    OnScreenIndicators& indicators = MakeIndicators();
    engine::GameObject* target = Target({30, 0, 10});
    OnScreenIndicators::AddTarget(target);
    ASSERT_EQ(indicators.targets().size(), 1u);
    engine::GameObject& indicator = Indicator(indicators);
    EXPECT_EQ(indicator.transform().parent(), &indicators.transform());

    // The step limit is the screen diagonal, about 1118 pixels for 1000 x 500, times MOVE_SPEED.
    // The indicator starts at the centre, so after one frame its x equals exactly one such step.
    const float speed = std::sqrt(1000.0f * 1000.0f + 500.0f * 500.0f) * OnScreenIndicators::MOVE_SPEED;
    Step();
    EXPECT_TRUE(indicator.activeSelf());
    EXPECT_NEAR(indicator.transform().localPosition().x, speed, 1e-3f) << "slides at most m_moveSpeedScaled";
    // A hundred frames are enough for the slide to finish. The resting x is 800 - 50 - 400 = 350,
    // and y stays 0 because the target is level with the camera.
    Step(100);
    ExpectAt(indicator, {RW - 50 - RW / 2, 0, 0});

    target->transform().SetPosition(OnScreen(0.5f, 0.5f));
    Step();
    EXPECT_FALSE(indicator.activeSelf()) << "on screen the indicator is hidden by default";

    // One frame is enough to reach the corner (350, 150), since the indicator was hidden while its
    // target was on screen and is now placed directly. The next move changes only the clamped y
    // from 150 to -150, and that one is limited to a single step again.
    target->transform().SetPosition({30, 100, 10});
    Step();
    EXPECT_TRUE(indicator.activeSelf());
    ExpectAt(indicator, {RW - 50 - RW / 2, RH - 50 - RH / 2, 0});
    target->transform().SetPosition({30, -100, 10});
    Step();
    EXPECT_NEAR(indicator.transform().localPosition().y, RH - 50 - RH / 2 - speed, 1e-3f)
        << "moves gradually again once it has been placed";
}

TEST_F(OnScreenIndicatorsTest, ClearOnScreenExitShowsTheIndicatorUntilTheTargetHasBeenSeenAndLeft) {
    OnScreenIndicators& indicators = MakeIndicators({{"m_clearOnScreenExit", true}});
    engine::GameObject* target = Target({-30, 0, 10});
    OnScreenIndicators::AddTarget(target);
    engine::GameObject& indicator = Indicator(indicators);
    Step();
    EXPECT_TRUE(indicator.activeSelf()) << "never seen yet: shown at the border";

    const Vector3 seen = OnScreen(0.25f, 0.75f);
    target->transform().SetPosition(seen);
    Step();
    EXPECT_TRUE(indicator.activeSelf()) << "shown on the target while it is on screen";
    ExpectAt(indicator, Expected(seen));

    target->transform().SetPosition({-30, 0, 10});
    // Several frames are run so that an indicator which went off for one frame and then came back
    // would be caught.
    Step(5);
    EXPECT_FALSE(indicator.activeSelf()) << "left the screen after being seen: cleared for good";
}

TEST_F(OnScreenIndicatorsTest, ForceShowKeepsTheIndicatorOnTheTargetClampedToTheBorder) {
    OnScreenIndicators& indicators = MakeIndicators({{"m_forceShowOnScreen", true}});
    engine::GameObject* target = Target(OnScreen(0.3f, 0.6f));
    OnScreenIndicators::AddTarget(target);
    engine::GameObject& indicator = Indicator(indicators);
    Step();
    EXPECT_TRUE(indicator.activeSelf());
    ExpectAt(indicator, Expected(OnScreen(0.3f, 0.6f)));

    // The viewport point (0.99, 0.02) maps to (792, 8) in the area. Both values lie outside the
    // 50-unit buffer and clamp to (750, 50), which is (350, -150) from the centre.
    target->transform().SetPosition(OnScreen(0.99f, 0.02f));
    Step();
    ExpectAt(indicator, {RW - 50 - RW / 2, 50 - RH / 2, 0});
}

TEST_F(OnScreenIndicatorsTest, ProjectionFindsWhereTheForwardLineEntersTheViewAndReusesIt) {
    // With a zero buffer the clamp does not pull the projected point inwards, so it can be told
    // apart from the border.
    OnScreenIndicators& indicators = MakeIndicators({{"m_projectDirection", true}, {"m_edgeBuffer", 0}});
    // Walking left towards the view, which ends at x = 10 tan 30° × 2 ≈ 11.55 at this depth.
    engine::GameObject* target = Target({30, 2, 10}, Vector3::left());
    OnScreenIndicators::AddTarget(target);
    engine::GameObject& indicator = Indicator(indicators);
    Step(100);
    const OnScreenIndicators::TargetData& data = indicators.targetData()[0];
    ASSERT_TRUE(data.projectionCalculated);
    // The search advances one world unit at a time along the target's forward. From x = 30 going
    // left, 12 is still outside the limit of about 11.55 and 11 is the first point inside, so the
    // result is 11 rather than the exact crossing.
    EXPECT_NEAR(data.projectedPosition.x, 11.0f, 1e-4f);
    EXPECT_NEAR(data.projectedPosition.y, 2.0f, 1e-4f);
    ExpectAt(indicator, Expected({11, 2, 10}, 0));
    // The projected point lands at about x = 381, while a plain border placement would end at 400.
    EXPECT_LT(indicator.transform().localPosition().x, RW / 2 - 1) << "not the plain border point";

    // From this new position a fresh search would give y = -3, so a y still at 2 shows that the
    // stored point was used.
    target->transform().SetPosition({40, -3, 10});
    Step();
    EXPECT_NEAR(indicators.targetData()[0].projectedPosition.x, 11.0f, 1e-4f) << "the found point is reused";
    ExpectAt(indicator, Expected({11, 2, 10}, 0));

    target->transform().SetPosition(OnScreen(0.5f, 0.5f));
    Step();
    EXPECT_FALSE(indicators.targetData()[0].projectionCalculated) << "on screen the projection is dropped";
}

TEST_F(OnScreenIndicatorsTest, AForwardLineThatNeverEntersTheViewIsSearchedAgainEachTime) {
    OnScreenIndicators& indicators = MakeIndicators({{"m_projectDirection", true}});
    OnScreenIndicators::AddTarget(Target({30, 0, 10}, Vector3::right()));
    Step();
    const OnScreenIndicators::TargetData& data = indicators.targetData()[0];
    EXPECT_FALSE(data.projectionCalculated);
    // The target faces away from the view, so the search uses up all its iterations, one unit
    // each, and keeps the last point tried. The indicator is shown all the same.
    EXPECT_NEAR(data.projectedPosition.x, 30.0f + OnScreenIndicators::MAX_ITERATIONS, 1e-2f);
    EXPECT_TRUE(Indicator(indicators).activeSelf());
}

TEST_F(OnScreenIndicatorsTest, EnterAndExitCallbacksFireOnceEachForTheLifeOfTheEntry) {
    MakeIndicators();
    std::vector<std::string> heard;
    engine::GameObject* target = Target({30, 0, 10});
    OnScreenIndicators::AddTarget(
        target, [&] { heard.emplace_back("enter"); }, [&] { heard.emplace_back("exit"); });
    Step();
    EXPECT_TRUE(heard.empty()) << "never seen: leaving is not reported";
    // The second pass enters and leaves again, and the list must still hold just one of each, so
    // the callbacks are not armed again after the first exit.
    for (int pass = 0; pass < 2; ++pass) {
        target->transform().SetPosition(OnScreen(0.5f, 0.5f));
        Step(2);
        target->transform().SetPosition({30, 0, 10});
        Step(2);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(OnScreenIndicatorsTest, HideDeactivatesEveryIndicatorOnTheNextFrameAndShowBringsThemBack) {
    OnScreenIndicators& indicators = MakeIndicators();
    OnScreenIndicators::AddTarget(Target({30, 0, 10}));
    OnScreenIndicators::AddTarget(Target({-30, 0, 10}));
    Step();
    EXPECT_TRUE(Indicator(indicators, 0).activeSelf());
    EXPECT_TRUE(Indicator(indicators, 1).activeSelf());

    OnScreenIndicators::Hide();
    Step();
    EXPECT_FALSE(Indicator(indicators, 0).activeSelf());
    EXPECT_FALSE(Indicator(indicators, 1).activeSelf());
    OnScreenIndicators::Show();
    Step();
    EXPECT_TRUE(Indicator(indicators, 0).activeSelf());
    EXPECT_TRUE(Indicator(indicators, 1).activeSelf());
}

TEST_F(OnScreenIndicatorsTest, TargetsAreAddedPerCallAndRemovedFirstEntryFirst) {
    engine::GameObject* early = Target({30, 0, 10});
    OnScreenIndicators::AddTarget(early);  // no instance yet: ignored
    OnScreenIndicators& indicators = MakeIndicators();
    EXPECT_EQ(OnScreenIndicators::CurrentInstance(), &indicators);
    EXPECT_TRUE(indicators.targets().empty());

    engine::GameObject* other = Target({-30, 0, 10});
    OnScreenIndicators::AddTarget(early);
    OnScreenIndicators::AddTarget(other);
    OnScreenIndicators::AddTarget(early);
    ASSERT_EQ(indicators.targets().size(), 3u);
    // A Ref turns null when its object is destroyed, which is what the check after removal needs.
    // The last indicator is kept as a plain pointer because it survives and is only compared by
    // address.
    engine::Ref<engine::GameObject> firstIndicator(&Indicator(indicators, 0));
    engine::GameObject* lastIndicator = &Indicator(indicators, 2);

    // The list is early, other, early. Removing early drops index 0 only, leaving other, early,
    // and the surviving entry keeps its own indicator as it moves from index 2 to 1.
    OnScreenIndicators::RemoveTarget(early);
    OnScreenIndicators::RemoveTarget(Target({0, 0, 10}));  // never added: ignored
    Step();
    EXPECT_FALSE(firstIndicator) << "the removed entry's indicator is destroyed";
    ASSERT_EQ(indicators.targets().size(), 2u);
    EXPECT_EQ(indicators.targets()[0].Get(), other);
    EXPECT_EQ(indicators.targets()[1].Get(), early);
    EXPECT_EQ(&Indicator(indicators, 1), lastIndicator);
}

TEST_F(OnScreenIndicatorsTest, RotationPointsOutwardsAndScaleShrinksTowardsTheCorners) {
    OnScreenIndicators& indicators =
        MakeIndicators({{"m_rotate", true}, {"m_scaleWithDistance", true}, {"m_forceShowOnScreen", true}});
    engine::GameObject* target = Target(OnScreen(0.9f, 0.9f));
    OnScreenIndicators::AddTarget(target);
    engine::GameObject& indicator = Indicator(indicators);
    Step();
    // The indicator's local up axis is its pointing direction, and it must match the direction
    // from the area's centre to where the indicator was placed after clamping, here (320, 150).
    const Vector3 placed = indicator.transform().localPosition();
    const Vector3 up = indicator.transform().localRotation() * Vector3::up();
    EXPECT_NEAR(up.x, placed.normalized().x, 1e-4f);
    EXPECT_NEAR(up.y, placed.normalized().y, 1e-4f);
    // c = (0.4, 0.4): k = clamp(2 × 0.566, 1, 2), scale = 3 − k, at once after being on screen.
    const float expected = 3.0f - 2.0f * std::sqrt(0.32f);
    // The distance 0.566 doubles to 1.131, so the scale is about 1.869.
    EXPECT_NEAR(indicator.transform().localScale().x, expected, 1e-4f);

    // The target scale is now 3 - 2 = 1, and the scale approaches it by SCALE_SPEED per frame
    // instead of jumping.
    target->transform().SetPosition({30, 0, 10});  // far beyond the border: smallest scale
    Step();
    EXPECT_NEAR(indicator.transform().localScale().x, expected - OnScreenIndicators::SCALE_SPEED, 1e-4f);
    EXPECT_EQ(indicator.transform().localScale().y, indicator.transform().localScale().x);
    Step(60);
    EXPECT_NEAR(indicator.transform().localScale().x, 1.0f, 1e-4f);
    const Vector3 right = indicator.transform().localRotation() * Vector3::up();
    EXPECT_NEAR(right.x, 1.0f, 1e-4f) << "points right at the right border";
}

// The divisor is the largest of the three components and zero. For (-2, 0.5, -1) it is 0.5, which
// gives (-4, 1, -2). When all are negative the divisor would be zero, and the vector comes back
// unchanged.
TEST_F(OnScreenIndicatorsTest, Vector3MaximizeDividesByTheLargestComponentAndZero) {
    EXPECT_EQ(OnScreenIndicators::Vector3Maximize({1, 4, 2}), Vector3(0.25f, 1, 0.5f));
    EXPECT_EQ(OnScreenIndicators::Vector3Maximize({-2, 0.5f, -1}), Vector3(-4, 1, -2));
    EXPECT_EQ(OnScreenIndicators::Vector3Maximize({-2, -1, -3}), Vector3(-2, -1, -3)) << "nothing to divide by";
}

TEST_F(OnScreenIndicatorsTest, ADestroyedTargetHidesItsIndicator) {
    OnScreenIndicators& indicators = MakeIndicators();
    engine::GameObject* target = Target({30, 0, 10});
    OnScreenIndicators::AddTarget(target);
    Step();
    ASSERT_TRUE(Indicator(indicators).activeSelf());
    engine::DestroyImmediate(target);
    Step();
    // The entry outlives its target: at(0) still finds it, and its indicator is inactive rather
    // than destroyed.
    EXPECT_FALSE(Indicator(indicators).activeSelf());
}

}  // namespace
