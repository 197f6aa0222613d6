/*
 * Tests two on-screen reactions: a hint that leaves while the pointer is down and returns on a
 * lift, and a panel that a canvas reveals at completion. Both listen to static events, so the
 * tests drive them by sending touches and the completion event. The hint and the canvas are built
 * inactive, so that they are wired up before they start.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorTestKit.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/gameplay/input/TouchArea.h"
#include "game/cpi/CPICanvas.h"
#include "game/cpi/CPICompletedEvent.h"
#include "game/cpi/CPIFTUE.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

namespace {

using PXCore::UI::UIAnimator;
using PXGameplay::TouchArea;
using Press = TouchArea::PressType;

class CPIScreensTest : public testing_support::HeadlessTest {
protected:
    // The hint object: an animator with the two hint states, its UIAnimator, then the hint itself.
    CPIFTUE& MakeHint() {
        engine::GameObject* hint = Create("Hint");
        hint->SetActive(false);
        hint->AddComponent<engine::Animator>()->SetController(anim_test::Controller(
            {anim_test::Layer("Base Layer", {{CPIFTUE::ANIM_CPI_FTUE_IN, anim_test::Clip(0.5f, false)},
                                             {CPIFTUE::ANIM_CPI_FTUE_OUT, anim_test::Clip(0.5f, false)}})}));
        // The same two names are registered here as in the controller above, so that each state
        // UIAnimator is asked for is one the animator has.
        m_ui = hint->AddComponent<UIAnimator>();
        m_ui->AddState(CPIFTUE::ANIM_CPI_FTUE_IN);
        m_ui->AddState(CPIFTUE::ANIM_CPI_FTUE_OUT);
        auto* ftue = hint->AddComponent<CPIFTUE>();
        hint->SetActive(true);
        return *ftue;
    }

    // The animator reports a requested state only once it has entered it, a few frames on.
    std::string Showing() {
        Step(3);
        return m_ui->GetCurrentAnim();
    }

    UIAnimator* m_ui = nullptr;
};

TEST_F(CPIScreensTest, HintComesInLeavesWhilePressedAndIsGoneAtCompletion) {
    CPIFTUE& hint = MakeHint();
    EXPECT_EQ(Showing(), CPIFTUE::ANIM_CPI_FTUE_IN);
    TouchArea::SendInputEvent(Press::DOWN);
    EXPECT_EQ(Showing(), CPIFTUE::ANIM_CPI_FTUE_OUT);
    TouchArea::SendInputEvent(Press::UP);
    EXPECT_EQ(Showing(), CPIFTUE::ANIM_CPI_FTUE_IN);
    // Completion switches the whole hint object off at once, so no Step is needed before the
    // check.
    CPICompletedEvent::SendLevelCompleteEvent();
    EXPECT_FALSE(hint.gameObject().activeSelf());
}

TEST_F(CPIScreensTest, CanvasHidesThePanelUntilCompletion) {
    engine::GameObject* panel = Create("LevelComplete");
    engine::GameObject* canvasObject = Create("Canvas");
    canvasObject->SetActive(false);
    auto* canvas = canvasObject->AddComponent<CPICanvas>();
    // The panel is handed over before activation, because the canvas hides it as it starts; until
    // then the panel is active.
    canvas->SetLevelCompleteScreen(panel);
    canvasObject->SetActive(true);
    EXPECT_FALSE(panel->activeSelf());
    CPICompletedEvent::SendLevelCompleteEvent();
    EXPECT_TRUE(panel->activeSelf());
    // Destroying the canvas has to remove its handler, or a later completion event would call into
    // a dead object.
    engine::DestroyImmediate(canvasObject);
    EXPECT_FALSE(CPICompletedEvent::CPILevelComplete.HasHandlers());
}

TEST_F(CPIScreensTest, CompletionWithoutListenersDoesNothing) {
    // This precondition also shows that no handler is still registered on the static event when
    // the test begins.
    EXPECT_FALSE(CPICompletedEvent::CPILevelComplete.HasHandlers());
    EXPECT_NO_THROW(CPICompletedEvent::SendLevelCompleteEvent());
}

}  // namespace
