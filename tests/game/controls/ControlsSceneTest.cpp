/*
 * Runs the sample controls scene as a whole, feeding it pointer input and watching how the
 * runner's position, facing and velocity respond. SetUp loads the scene and finds the controls
 * that the tests read from.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/controls/InfinityControls.h"
#include "game/controls/SwipeDetector.h"
#include "support/HeadlessFixture.h"

namespace {

class ControlsSceneTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        LoadScene("Samples/Controls");
        m_controls = engine::FindObjectOfType<InfinityControls>();
        // Both checks are fatal, so no test body runs on a scene that lacks the controls or the
        // swipe detector.
        ASSERT_NE(m_controls, nullptr);
        ASSERT_NE(engine::FindObjectOfType<SwipeDetector>(), nullptr);
        // Let the runner settle on the ground.
        StepSeconds(1.0f);
    }

    engine::Vector3 RunnerPosition() const { return m_controls->transform().position(); }

    InfinityControls* m_controls = nullptr;
};

TEST_F(ControlsSceneTest, DraggingRightSteersTheRunnerRightAndTurnsItThatWay) {
    const engine::Vector3 start = RunnerPosition();
    PressPointer({600, 300});
    Step();
    MovePointer({700, 300});
    // The pointer is held 100 pixels right of the press, since moving and turning the runner takes
    // time.
    StepSeconds(1.0f);
    ReleasePointer();
    Step();
    EXPECT_GT(RunnerPosition().x, start.x + 0.5f);
    // A limit of 0.9 lets the facing be up to about 26 degrees off +x.
    EXPECT_GT(m_controls->transform().forward().x, 0.9f);
}

TEST_F(ControlsSceneTest, QuickSwipeUpMakesTheRunnerHopForward) {
    PressPointer({600, 200});
    Step(3);
    // The move and the release fall in the same frame, so 300 pixels are covered within a few
    // frames of the press.
    MovePointer({600, 500});
    ReleasePointer();
    Step();
    // The hop's velocity change reaches the body at the next physics step.
    StepPhysics(1);
    EXPECT_GT(m_controls->GetComponent<engine::Rigidbody>()->velocity().z, 3.0f);
}

}  // namespace
