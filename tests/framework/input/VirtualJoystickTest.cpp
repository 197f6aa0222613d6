/*
 * Drives the virtual joystick with simulated finger moves and checks what a recording controllable
 * receives. A press sets the centre, later frames report the finger's offset from it divided by
 * the screen width, and a release sends the stop. The tests cover the dead zone, the follow
 * distance that drags the centre along, the factor, and presses that are interrupted or have no
 * controllable. The last test sets the simpler OffsetControl beside it for contrast.
 */
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/gameplay/input/OffsetControl.h"
#include "framework/gameplay/input/VirtualJoystick.h"
#include "framework/input/JoystickFixture.h"

using engine::Vector2;
using input_tests::RecordingControllable;
using PXGameplay::TouchArea;
using PXGameplay::VirtualJoystick;

namespace {

using Kinds = std::vector<std::string>;

class VirtualJoystickTest : public input_tests::TouchScreenTest {
protected:
    // The screen comes first because the touch area and the joystick both need its canvas. The
    // closing step runs a frame with everything in place before a test presses.
    void Build(int width, int height) {
        UseScreen(width, height);
        AddTouchArea("TouchArea");
        engine::GameObject* manager = Create("GameManager");
        m_joystick = manager->AddComponent<VirtualJoystick>();
        m_joystick->m_canvas = m_canvas;
        m_player = Create("Player")->AddComponent<RecordingControllable>();
        m_joystick->RegisterControllable(m_player);
        Step();
    }

    // Presses at `centre`, moves by `by` pixels and returns what that move reported.
    std::vector<RecordingControllable::Call> PressAndMove(Vector2 centre, Vector2 by) {
        Press(centre);
        // Drops the start call of the press, so the result holds only what the move caused.
        m_player->calls.clear();
        MoveTo(centre + by);
        return m_player->TakeCalls();
    }

    VirtualJoystick* m_joystick = nullptr;
    RecordingControllable* m_player = nullptr;
};

void ExpectOffset(const RecordingControllable::Call& call, Vector2 expected) {
    EXPECT_EQ(call.kind, "changed");
    EXPECT_NEAR(call.offset.x, expected.x, 1e-5f);
    EXPECT_NEAR(call.offset.y, expected.y, 1e-5f);
}

// Three frames with a resting finger must not produce a change call, since the offset never leaves
// the dead zone.
TEST_F(VirtualJoystickTest, TapWithoutMovementStartsAndStopsOnly) {
    Build(1000, 1000);
    Press({400, 500});
    Step(3);
    Release();
    Step();
    EXPECT_EQ(m_player->Kinds(), (Kinds{"start", "stop"}));
    EXPECT_FALSE(m_joystick->mouseDown());
}

TEST_F(VirtualJoystickTest, DeadZoneBoundIsStrictAndOffsetsAreInScreenWidths) {
    Build(1000, 1000);
    struct Case {
        Vector2 by;
        bool reported;
        Vector2 offset;
    };
    // The dead zone is 0.05 of the width, so 50 px is held back and 51 px is reported. The move
    // (30, 40) is also exactly 50 px long, so it stays inside. The last move is 200 px, still
    // short of the follow distance.
    const Case cases[] = {
        {{50, 0}, false, {0, 0}},
        {{51, 0}, true, {0.051f, 0}},
        {{-51, 0}, true, {-0.051f, 0}},
        {{0, 50}, false, {0, 0}},
        {{30, 40}, false, {0, 0}},
        {{0, 120}, true, {0, 0.12f}},
        {{120, -160}, true, {0.12f, -0.16f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved by (" << c.by.x << ", " << c.by.y << ")");
        const auto calls = PressAndMove({400, 500}, c.by);
        if (!c.reported) {
            EXPECT_TRUE(calls.empty());
            EXPECT_FALSE(m_joystick->moving());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            ExpectOffset(calls[0], c.offset);
        }
        // The release ends the steering, so the next case starts inside a fresh dead zone.
        Release();
    }
}

TEST_F(VirtualJoystickTest, OnceOutOfTheDeadZoneSmallOffsetsAreReportedDownToZero) {
    Build(1000, 1000);
    // 80 px is 0.08 of the width, enough to leave the dead zone. After that even 0.02 and 0 are
    // reported while the finger stays down.
    PressAndMove({400, 500}, {80, 0});
    MoveTo({420, 500});
    MoveTo({400, 500});
    const auto calls = m_player->TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    ExpectOffset(calls[0], {0.02f, 0});
    ExpectOffset(calls[1], {0, 0});
    Release();
    EXPECT_FALSE(m_joystick->moving());
    PressAndMove({400, 500}, {20, 0});
    EXPECT_TRUE(m_player->calls.empty()) << "the dead zone applies again after a release";
}

TEST_F(VirtualJoystickTest, FingerBeyondTheFollowDistanceDragsTheCentre) {
    Build(1000, 1000);
    // The finger ends at 700, 0.5 of the width from the centre. The limit is 0.3, so the centre is
    // pulled to 700 - 300 = 400 and the offset is cut to 0.3.
    const auto calls = PressAndMove({200, 500}, {500, 0});
    ASSERT_EQ(calls.size(), 1u);
    ExpectOffset(calls[0], {0.3f, 0});
    EXPECT_NEAR(m_joystick->initialMousePress().x, 400.0f, 1e-3f);
    EXPECT_NEAR(m_joystick->initialMousePress().y, 500.0f, 1e-3f);
    // The offset is now measured from the dragged centre: (600 - 400) / 1000 = 0.2.
    MoveTo({600, 500});
    const auto back = m_player->TakeCalls();
    ASSERT_EQ(back.size(), 1u);
    ExpectOffset(back[0], {0.2f, 0});
    EXPECT_NEAR(m_joystick->initialMousePress().x, 400.0f, 1e-3f) << "the centre stays within the distance";
}

TEST_F(VirtualJoystickTest, PortraitScreenDividesBothAxesByTheWidth) {
    Build(1000, 2000);
    // 300 px over the width of 1000 gives 0.3. Dividing by the height of 2000 would give 0.15.
    auto calls = PressAndMove({500, 800}, {0, 300});
    ASSERT_EQ(calls.size(), 1u);
    ExpectOffset(calls[0], {0, 0.3f});
    EXPECT_NEAR(m_joystick->initialMousePress().y, 800.0f, 1e-3f);
    Release();
    // The finger reaches y 1400, which is 0.6 away, so the centre follows to 1400 - 300 = 1100.
    calls = PressAndMove({500, 800}, {0, 600});
    ASSERT_EQ(calls.size(), 1u);
    ExpectOffset(calls[0], {0, 0.3f});
    EXPECT_NEAR(m_joystick->initialMousePress().y, 1100.0f, 1e-3f);
}

// Both limits are tested against the unscaled distance. The 51 px move is 0.051, past the dead
// zone, and is reported as 0.102. At 400 px the distance is cut to 0.2 and reported as 0.4, with
// the centre pulled to 500 - 200 = 300.
TEST_F(VirtualJoystickTest, FactorScalesTheReportedOffsetButNotTheLimits) {
    Build(1000, 1000);
    m_joystick->SetFactor(2.0f);
    m_joystick->m_followDistance = 0.2f;
    auto calls = PressAndMove({100, 500}, {51, 0});
    ASSERT_EQ(calls.size(), 1u);
    ExpectOffset(calls[0], {0.102f, 0});
    MoveTo({500, 500});
    calls = m_player->TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    ExpectOffset(calls[0], {0.4f, 0});
    EXPECT_NEAR(m_joystick->initialMousePress().x, 300.0f, 1e-3f);
}

TEST_F(VirtualJoystickTest, SecondDownWithoutUpRestartsTheCentreAndKeepsMoving) {
    Build(1000, 1000);
    PressAndMove({400, 500}, {100, 0});
    ASSERT_TRUE(m_joystick->moving());
    MovePointer({700, 200});
    Step();
    m_player->calls.clear();
    // A second down is sent by hand with no up before it. It moves the centre to the finger and
    // sends another start, but leaves the moving state as it was.
    TouchArea::SendInputEvent(TouchArea::PressType::DOWN);
    EXPECT_EQ(m_player->Kinds(), (Kinds{"start"}));
    m_player->calls.clear();
    EXPECT_NEAR(m_joystick->initialMousePress().x, 700.0f, 1e-3f);
    EXPECT_NEAR(m_joystick->initialMousePress().y, 200.0f, 1e-3f);
    EXPECT_TRUE(m_joystick->moving());
    Step();
    const auto calls = m_player->TakeCalls();
    ASSERT_EQ(calls.size(), 1u) << "still steering, so even the zero offset is reported";
    ExpectOffset(calls[0], {0, 0});
}

// The press arrives while nobody is registered, so the joystick does not count as pressed. The
// release is still passed on to whoever is registered by then.
TEST_F(VirtualJoystickTest, WithoutAControllablePressesAreIgnored) {
    Build(1000, 1000);
    m_joystick->DeregisterControllble();
    Press({400, 500});
    MoveTo({700, 500});
    EXPECT_FALSE(m_joystick->mouseDown());
    m_joystick->RegisterControllable(m_player);
    Release();
    EXPECT_EQ(m_player->Kinds(), (Kinds{"stop"})) << "registered mid-press: a stop without a start";
}

TEST_F(VirtualJoystickTest, DestroyedControllableIsForgotten) {
    Build(1000, 1000);
    PressAndMove({400, 500}, {100, 0});
    engine::DestroyImmediate(&m_player->gameObject());
    // The joystick must not keep a pointer to the destroyed object, or the move and release below
    // would call into it.
    EXPECT_EQ(m_joystick->controllable(), nullptr);
    MoveTo({600, 500});
    Release();
    EXPECT_TRUE(m_joystick->mouseDown()) << "the release is ignored, the joystick stays pressed";
}

// Canvas positions count from the screen centre at (500, 500), so a press at (300, 700) puts the
// visual at (-200, 200). After the drag the joystick's centre is at 600, which gives x 100.
TEST_F(VirtualJoystickTest, RegisteredVisualIsShownAtTheCentreOnTheCanvasAndHiddenOnRelease) {
    Build(1000, 1000);
    engine::GameObject* visual = Create("Knob", m_canvasObject);
    visual->AddComponent<engine::RectTransform>();
    visual->SetActive(false);
    m_joystick->RegisterUIVisuals(visual);
    Press({300, 700});
    EXPECT_TRUE(visual->activeSelf());
    EXPECT_NEAR(visual->transform().localPosition().x, -200.0f, 1e-3f);
    EXPECT_NEAR(visual->transform().localPosition().y, 200.0f, 1e-3f);
    MoveTo({900, 700});  // 600 px: the centre is dragged to 600
    EXPECT_NEAR(visual->transform().localPosition().x, 100.0f, 1e-3f);
    Release();
    EXPECT_FALSE(visual->activeSelf());
}

TEST_F(VirtualJoystickTest, OffsetControlReportsUnlimitedOffsetsFromAFixedCentre) {
    Build(1000, 1000);
    // The joystick lets go of the player first, so the recorded calls come from the offset control
    // alone.
    m_joystick->DeregisterControllble();
    auto* control = Create("Control")->AddComponent<PXGameplay::OffsetControl>();
    control->RegisterControllable(m_player);
    Press({100, 500});
    // 40 px is 0.04 of the width and is not reported, so the first change comes from the next
    // move.
    MoveTo({140, 500});
    MoveTo({700, 500});
    MoveTo({700, 900});
    Release();
    const auto calls = m_player->TakeCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, "start");
    // 600 px from the centre is reported in full as 0.6. The next offset still counts from the
    // press at (100, 500), so this control neither limits the distance nor drags its centre.
    ExpectOffset(calls[1], {0.6f, 0});
    ExpectOffset(calls[2], {0.6f, 0.4f});
    EXPECT_EQ(calls[3].kind, "stop");
    EXPECT_FALSE(control->mouseDown());
}

}  // namespace
