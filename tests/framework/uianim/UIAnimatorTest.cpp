/*
 * Tests UIAnimator, which plays listed states on an engine Animator, calls back when a state
 * finishes and can adjust the object's position while it plays. Build sets up a controller, an
 * Animator and a UIAnimator; a test then requests a state and steps frames. The order inside a
 * frame shapes the timings: UIAnimator takes its step before the Animator switches, so a request
 * made now is current only after two steps. Several checks therefore ask both components, since
 * they can disagree for a frame.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimatorTestKit.h"
#include "engine/scene/Transform.h"
#include "framework/core/ui/UIAnimator.h"

using namespace anim_test;
using engine::Animator;
using PXCore::UI::UIAnimator;

namespace {

// Has to match the length of one Step, because the tests below turn step counts into animation
// time with it.
constexpr float kFrame = 1.0f / 60.0f;

// The object itself slides along x from 0 to 1 over one second.
ClipPtr SlideSelf(bool loop) {
    ClipPtr clip = Clip(1.0f, loop);
    // Linear over one second, so x equals the state's normalizedTime throughout the pass. The
    // position tests use that to compute their expected values.
    clip->AddCurve("", "localPosition.x", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    return clip;
}

std::shared_ptr<const engine::AnimatorController> Controller() {
    // Idle comes first and is where the animator starts when nothing was requested. Hop alone has
    // a transition, leading to Idle; A, B and Slide hold their end, and Loop repeats.
    return anim_test::Controller({Layer("Base Layer", {{"Idle", RaiseArm(1.0f, true, 0.0f, 0.0f)},
                                                       {"A", RaiseArm(0.5f, false)},
                                                       {"B", RaiseArm(0.5f, false)},
                                                       {"Loop", RaiseArm(0.5f, true)},
                                                       {"Flash", Clip(0.0f, false)},
                                                       {"Hop", RaiseArm(0.25f, false), {To("Idle")}},
                                                       {"Slide", SlideSelf(false)}})});
}

class UIAnimatorTest : public AnimatorTest {
protected:
    // The default list names every state of the controller. Tests pass their own list to leave
    // states out or to name one the controller lacks. Loops call Build again so that each case
    // starts over.
    UIAnimator* Build(std::vector<std::string> states = {"Idle", "A", "B", "Loop", "Flash", "Hop", "Slide"}) {
        animator = Animated(Controller());
        ui = root->AddComponent<UIAnimator>();
        for (const std::string& state : states) ui->AddState(state);
        return ui;
    }
    // A callback that counts its calls into `calls`.
    static UIAnimator::Callback Counting(int& calls) {
        // Holds a reference, so the counter has to outlive every frame in which the callback may
        // still run.
        return [&calls] { ++calls; };
    }
    // Asks the Animator itself, not UIAnimator, whose GetCurrentAnim can lag one frame behind.
    bool AnimatorReports(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

    Animator* animator = nullptr;
    UIAnimator* ui = nullptr;
};

TEST_F(UIAnimatorTest, SecondRequestInTheSameFrameDropsTheFirstCallback) {
    Build();
    int first = 0, second = 0;
    ui->PlayAnimation("A", Counting(first));
    ui->PlayAnimation("B", Counting(second));
    // B lasts 0.5 s, so it is still running at 0.4 s and over at 0.7 s. A has the same length, so
    // its callback would have shown up by then had it survived.
    StepSeconds(0.4f);
    EXPECT_EQ(second, 0) << "B is still playing";
    StepSeconds(0.3f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(second, 1) << "a callback is called once";
}

TEST_F(UIAnimatorTest, CurrentAnimNamesTheStateTheAnimatorHasReported) {
    Build();
    ui->PlayAnimation("A");
    // The first step lets the animator switch to A, the second lets UIAnimator notice it.
    Step(2);
    ASSERT_EQ(ui->GetCurrentAnim(), "A");

    ui->PlayAnimation("B");
    EXPECT_EQ(ui->GetCurrentAnim(), "A") << "a request is not yet a playing state";
    Step();
    ASSERT_TRUE(AnimatorReports("B")) << "the animator switched at the end of this frame";
    EXPECT_EQ(ui->GetCurrentAnim(), "A") << "the frame step ran before the switch";
    Step();
    EXPECT_EQ(ui->GetCurrentAnim(), "B");
}

TEST_F(UIAnimatorTest, ZeroLengthStateFinishesInTheFirstStepAfterItBecameActive) {
    Build();
    int calls = 0;
    ui->PlayAnimation("Flash", Counting(calls));
    Step();  // the animator takes the request
    Step();  // the frame step sees Flash and makes it active
    EXPECT_EQ(ui->GetCurrentAnim(), "Flash");
    // Even with no length to play, a state does not finish in the step that makes it active; the
    // callback needs one step more.
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(UIAnimatorTest, StateFinishesAtTheEndOfItsFirstPass) {
    struct Case {
        const char* state;
        float seconds;  // one pass
    };
    for (const Case& c : {Case{"A", 0.5f}, Case{"Loop", 0.5f}}) {
        SCOPED_TRACE(c.state);
        Build();
        int calls = 0;
        ui->PlayAnimation(c.state, Counting(calls));
        // Stops four frames short of the 0.5 s pass, at about 0.43 s. The next six frames lead to
        // about 0.53 s, leaving room for the frames a request needs to start and to be noticed.
        StepSeconds(c.seconds - 4 * kFrame);
        EXPECT_EQ(calls, 0);
        StepSeconds(6 * kFrame);
        EXPECT_EQ(calls, 1);
        StepSeconds(2.0f);
        EXPECT_EQ(calls, 1) << "later passes and the held end call nothing";
    }
}

TEST_F(UIAnimatorTest, LeavingThroughTheAnimatorsOwnTransitionFinishesAndFollowsIt) {
    Build();
    int calls = 0;
    ui->PlayAnimation("Hop", Counting(calls));
    // Hop lasts 0.25 s, so by now its transition has carried the animator into Idle. Leaving the
    // state counts as finishing it, and Idle becomes current although nobody requested it.
    StepSeconds(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AnimatorReports("Idle"));
    EXPECT_EQ(ui->GetCurrentAnim(), "Idle") << "a configured state reached by a transition becomes active";
}

TEST_F(UIAnimatorTest, RefusedRequestsChangeNothingAndKeepThePendingCallback) {
    // Each entry makes one request that must be turned down while A is playing. The callbacks
    // passed along call FAIL(), so a request that is accepted after all fails the test as soon as
    // its state finishes.
    const std::vector<std::pair<const char*, std::function<void(UIAnimator&, Animator&)>>> refusals = {
        {"unknown state", [](UIAnimator& u, Animator&) { u.PlayAnimation("Nope", [] { FAIL(); }); }},
        {"disabled animator",
         [](UIAnimator& u, Animator& a) {
             a.SetEnabled(false);
             u.PlayAnimation("B", [] { FAIL(); });
             // Turned on again so that A can play to its end; otherwise its callback, which the
             // test waits for, would never come.
             a.SetEnabled(true);
         }},
        {"inactive object",
         [](UIAnimator& u, Animator&) {
             u.gameObject().SetActive(false);
             u.PlayAnimation("B", [] { FAIL(); });
             u.gameObject().SetActive(true);
         }},
        {"already playing with the check",
         [](UIAnimator& u, Animator&) {
             // With the last argument set to true, asking for the state that already plays is
             // refused, so A neither restarts nor loses its earlier callback.
             u.PlayAnimation(
                 "A", [] { FAIL(); }, 0, true);
         }},
    };
    for (const auto& [label, refuse] : refusals) {
        SCOPED_TRACE(label);
        Build();
        int calls = 0;
        ui->PlayAnimation("A", Counting(calls));
        // A has to be the active state, not merely requested, before a refusal is tried; the last
        // case depends on it.
        Step(2);
        ASSERT_EQ(ui->GetCurrentAnim(), "A");
        refuse(*ui, *animator);
        StepSeconds(1.0f);
        EXPECT_TRUE(AnimatorReports("A"));
        EXPECT_EQ(calls, 1) << "the earlier request still calls back";
    }
}

TEST_F(UIAnimatorTest, MissingAnimatorIsAnError) {
    engine::GameObject* bare = Create("Bare");
    auto* lonely = bare->AddComponent<UIAnimator>();
    // The name is listed so that the missing Animator is the only thing left that can make
    // PlayAnimation throw.
    lonely->AddState("A");
    EXPECT_EQ(lonely->GetAnimator(), nullptr);
    EXPECT_THROW(lonely->PlayAnimation("A"), std::logic_error);
}

TEST_F(UIAnimatorTest, StateTheAnimatorLacksStaysIncomingForever) {
    // Ghost is on UIAnimator's list but not in the controller. Unlike an unlisted name it is not
    // refused: it replaces the pending request for good, so A's callback is lost although A runs
    // past its 0.5 s.
    Build({"A", "Ghost"});
    int earlier = 0, never = 0;
    ui->PlayAnimation("A", Counting(earlier));
    Step(2);
    ui->PlayAnimation("Ghost", Counting(never));
    StepSeconds(2.0f);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(earlier, 0) << "the dropped callback is not called either";
    EXPECT_EQ(ui->GetCurrentAnim(), "A");
}

TEST_F(UIAnimatorTest, RelativePositionOffsetsTheAnimationByWhereTheObjectStood) {
    Build();
    ui->GetAnimStateFromAnimationName("Slide")->isPositionRelative = true;
    // Set before the request, since the offset is taken from where the object stands when the
    // animation is played. Halfway through, x is about 3 + 0.5 = 3.5.
    root->transform().SetLocalPosition({3, 1, 0});
    ui->PlayAnimation("Slide");
    StepSeconds(0.5f);
    const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_NEAR(root->transform().localPosition().x, 3.0f + t, 1e-4f);

    // With the animator off, no curve rewrites x any more. Adding the offset again each frame
    // would then push the object 3 further every time.
    ui->StopAnimator();
    const engine::Vector3 held = root->transform().localPosition();
    Step(3);
    EXPECT_EQ(root->transform().localPosition(), held) << "without a new pose the offset is not added again";
}

TEST_F(UIAnimatorTest, OverrideFirstPositionBlendsFromTheStartIntoTheAnimation) {
    Build();
    ui->GetAnimStateFromAnimationName("Slide")->overrideFirstPosition = true;
    root->transform().SetLocalPosition({3, 0, 0});
    ui->PlayAnimation("Slide");
    Step();
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 3.0f) << "held at the start until the state has started";
    StepSeconds(0.5f);
    const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float animated = t;  // Slide moves x from 0 to 1 over its one pass
    // The weight of the start position shrinks from 1 to 0 as t grows. At t = 0.5 this gives 0.5 +
    // (3 - 0.5) * 0.5 = 1.75; at t = 0 it is 3, and at t = 1 it is 1.
    EXPECT_NEAR(root->transform().localPosition().x, animated + (3.0f - animated) * (1.0f - t), 1e-4f);
    // Takes the total to about 1.1 s, beyond the one-second pass, where nothing of the start
    // position may remain.
    StepSeconds(0.6f);
    EXPECT_NEAR(root->transform().localPosition().x, 1.0f, 1e-4f) << "fully animated once the pass is over";
}

TEST_F(UIAnimatorTest, ReactivationTurnsTheAnimatorBackOnAndResumesTheActiveState) {
    Build();
    ui->PlayAnimation("Loop");
    StepSeconds(0.25f);
    const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    root->SetActive(false);
    EXPECT_FALSE(animator->enabled()) << "deactivation stops the animator";
    // Moves the animator away from Loop on purpose, so the checks below pass only if UIAnimator
    // restores both the state and its time.
    animator->Play("Idle", 0, 0.0f);  // whatever happened meanwhile
    root->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    Step();
    EXPECT_TRUE(AnimatorReports("Loop"));
    // normalizedTime counts passes, and Loop lasts 0.5 s, so 0.25 s is about half a pass and one
    // frame about 0.033 of one. The tolerance of 0.05 covers the frame but not a restart from 0.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before + kFrame, 0.05f);

    // With the option off, deactivation still stops the animator but activation no longer starts
    // it.
    ui->SetTurnOnAnimatorOnActivate(false);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(UIAnimatorTest, FirstFrameNudgeAdvancesTheAnimatorOnce) {
    for (const bool nudge : {false, true}) {
        SCOPED_TRACE(nudge);
        Build();
        ui->SetUseFirstFrameHack(nudge);
        Step(2);
        // Two frames make 2 / 60, about 0.033, and the nudge raises that to about 0.053. A nudge
        // on both frames would give about 0.073, far outside the tolerance.
        const float expected = 2 * kFrame + (nudge ? 0.02f : 0.0f);  // Idle lasts one second
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, expected, 1e-4f);
    }
}

TEST_F(UIAnimatorTest, StateListLooksUpByNameAndHashAndRenames) {
    Build({"A"});
    ui->AddState("A");
    ui->AddState("B");
    ASSERT_EQ(ui->GetAnimationList().size(), 2u) << "a name is listed once";
    EXPECT_FALSE(ui->GetAnimationList()[1].isPositionRelative);
    // Both lookups must return the same entry, compared by address, not two entries that look
    // alike.
    EXPECT_EQ(ui->GetAnimStateFromAnimationNameHash(Animator::StringToHash("B")),
              ui->GetAnimStateFromAnimationName("B"));

    ui->ChangeAnimaState(1, "Loop");
    EXPECT_FALSE(ui->HasAnimationStateWithName("B"));
    EXPECT_EQ(ui->GetAnimStateFromAnimationNameHash(Animator::StringToHash("B")), nullptr)
        << "the cached hash is redone";
    EXPECT_NE(ui->GetAnimStateFromAnimationNameHash(Animator::StringToHash("Loop")), nullptr);
    // The list holds two entries, so index 2 is the first one past its end.
    EXPECT_THROW(ui->ChangeAnimaState(2, "C"), std::out_of_range);
}

TEST_F(UIAnimatorTest, SpeedAndStopReachTheAnimator) {
    Build();
    ui->SetAnimatorSpeed(0.5f);
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
    ui->StopAnimator();
    EXPECT_FALSE(animator->enabled());
    int calls = 0;
    // Requested while the animator is off, so it is refused; A's 0.5 s would fit well within the
    // second that follows.
    ui->PlayAnimation("A", Counting(calls));
    StepSeconds(1.0f);
    EXPECT_EQ(calls, 0) << "a stopped animator plays nothing";
}

}  // namespace
