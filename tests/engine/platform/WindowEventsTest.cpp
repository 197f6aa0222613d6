/*
 * Feeds hand-made window events straight into a WindowEventSink and checks what reaches the
 * engine: pause callbacks on a behaviour, the quit flag, the screen size, and pointer and back
 * input. The sink lives as long as the test, so focus and minimise state add up from one Send to
 * the next. Pauses, the quit flag and the size are checked right after Apply, whereas input is
 * checked only after a Step().
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/WindowEvents.h"
#include "support/HeadlessFixture.h"

using engine::platform::WindowEvent;
using Kind = engine::platform::WindowEvent::Kind;

namespace {

class PauseRecorder : public engine::Behaviour {
public:
    // Keeps the callbacks in order of arrival, so a repeated pause shows up and not just the last
    // state.
    std::vector<bool> pauses;
    int quits = 0;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationQuit() override { ++quits; }
};

class WindowEventsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        recorder = Create("Recorder")->AddComponent<PauseRecorder>();
        Step();
    }
    void Send(Kind kind) {
        WindowEvent e;
        e.kind = kind;
        sink.Apply(e);
    }
    void Pointer(Kind kind, int finger, engine::Vector2 at) {
        WindowEvent e;
        e.kind = kind;
        e.finger = finger;
        e.position = at;
        sink.Apply(e);
    }
    engine::platform::WindowEventSink sink;
    PauseRecorder* recorder = nullptr;
};

TEST_F(WindowEventsTest, PausesOnceWhileMinimisedOrUnfocusedAndResumesWhenBothEnd) {
    Send(Kind::FocusLost);
    Send(Kind::Minimised);
    EXPECT_EQ(recorder->pauses, std::vector<bool>{true});
    Send(Kind::Restored);  // still without focus
    EXPECT_EQ(recorder->pauses, std::vector<bool>{true});
    EXPECT_TRUE(sink.paused());
    Send(Kind::FocusGained);
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
    // Already focused and running, so a second gain must not add a third entry.
    Send(Kind::FocusGained);
    EXPECT_EQ(recorder->pauses.size(), 2u);
}

TEST_F(WindowEventsTest, CloseIsRememberedForTheRunLoopWithoutSendingQuitItself) {
    EXPECT_FALSE(sink.quitRequested());
    Send(Kind::CloseRequested);
    EXPECT_TRUE(sink.quitRequested());
    EXPECT_EQ(recorder->quits, 0);
}

TEST_F(WindowEventsTest, PointersBackAndSizeReachTheEngine) {
    WindowEvent resize;
    resize.kind = Kind::Resized;
    resize.width = 1920;
    resize.height = 1080;
    sink.Apply(resize);
    EXPECT_EQ(engine::Screen::width(), 1920);
    EXPECT_EQ(engine::Screen::height(), 1080);

    Pointer(Kind::PointerDown, 2, {100, 50});
    Send(Kind::Back);
    Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(2));
    EXPECT_EQ(engine::Input::pointerPosition(2), engine::Vector3(100, 50, 0));
    EXPECT_TRUE(engine::Input::backPressed());

    // Move and up fall into the same step; the position read afterwards is that of the up event.
    Pointer(Kind::PointerMove, 2, {120, 60});
    Pointer(Kind::PointerUp, 2, {130, 70});
    Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(2));
    EXPECT_EQ(engine::Input::pointerPosition(2), engine::Vector3(130, 70, 0));
    // Screen is reached through static calls, not through the fixture, so the size is put back for
    // later tests in the same process.
    engine::Screen::SetSize(1280, 720);
}

}  // namespace
