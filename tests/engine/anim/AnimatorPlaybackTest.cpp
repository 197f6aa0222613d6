/*
 * Plays small controllers built in code and checks which state an Animator reports, at what
 * normalized time, and at what height the arm ends up. Play and CrossFade only file a request that
 * the next update carries out, so many tests call Advance(0.0f) to enter a state without moving
 * time and then Advance by the step under test. Normalized time counts passes through a state: it
 * runs on past 1 in a looping state and stops at 1 in a non-looping one. Tests about frames go
 * through Step or StepSeconds instead, which reach the animator through the fixture.
 */
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "AnimatorTestKit.h"
#include "engine/core/Log.h"

using namespace anim_test;
using engine::Animator;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Idle comes first and is therefore the state a fresh animator starts in. It holds the arm at 0,
// so a height above 0 can only come from another state. Walk, Once and Attack raise the arm from 0
// to 2; Attack alone has a way out, to Idle at the end of its 0.5 s.
std::shared_ptr<const engine::AnimatorController> IdleWalkOnce() {
    return Controller({Layer("Base Layer", {{"Idle", RaiseArm(1.0f, true, 0.0f, 0.0f)},
                                            {"Walk", RaiseArm(1.0f, true)},
                                            {"Once", RaiseArm(0.5f, false)},
                                            {"Attack", RaiseArm(0.5f, false), {To("Idle")}}})});
}

TEST_F(AnimatorTest, StartsInTheDefaultStateAndShowsARequestOnlyAfterItsNextUpdate) {
    Animator* animator = Animated(IdleWalkOnce());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));

    Step();
    animator->Play("Walk");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "a request waits for the next update";
    // One step both enters Walk and plays a frame of it. Walk lasts 1 s, so the normalized time
    // equals the frame time, 1/60.
    Step();
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Walk"));
    EXPECT_NEAR(info.normalizedTime, kFrame, 1e-4f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
}

TEST_F(AnimatorTest, ZeroUpdateAppliesAPendingPlayAtOnce) {
    Animator* animator = Animated(IdleWalkOnce());
    // Half-way through Walk the arm is at 0 + 0.5 * 2 = 1, which is the height expected below.
    animator->Play("Walk", 0, 0.5f);
    animator->Advance(0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_NEAR(ArmY(), 1.0f, 1e-4f) << "the pose of the new state is applied in the same call";
}

TEST_F(AnimatorTest, NonLoopingStateReachesTheEndAndStaysThere) {
    Animator* animator = Animated(IdleWalkOnce());
    animator->Play("Once");
    // 0.4 s of a 0.5 s clip is 0.8 of a pass. The next 0.2 s would make 1.2, but the time is held
    // at 1, and a further second changes neither the time nor the state because Once has no
    // transition.
    StepSeconds(0.4f);
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
    EXPECT_FLOAT_EQ(ArmY(), 2.0f);
}

TEST_F(AnimatorTest, LoopingStateCountsPassesInNormalizedTime) {
    Animator* animator = Animated(IdleWalkOnce());
    animator->Play("Walk");
    animator->Advance(0.0f);
    // The time keeps its whole passes, 2.25, while the pose uses the fraction alone: 0.25 * 2 =
    // 0.5.
    animator->Advance(2.25f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.25f, 1e-5f);
    EXPECT_NEAR(ArmY(), 0.5f, 1e-4f) << "the pose wraps to a quarter of the clip";
}

TEST_F(AnimatorTest, ExitTimeTransitionLandsInIdleWithTheTimeLeftOver) {
    Animator* animator = Animated(IdleWalkOnce());
    animator->Play("Attack");
    animator->Advance(0.0f);
    // Stops at 0.4 s of Attack's 0.5 s, short of the exit time. The next 0.2 s overshoots the end
    // by 0.1 s, and that remainder is played in Idle, whose 1 s length turns it into a normalized
    // time of 0.1.
    animator->Advance(0.4f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    animator->Advance(0.2f);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-4f);
}

// One row of the table below. Both startTime and expectedTime are normalized, the second one in
// expectedState, whereas step is in seconds; they agree in number only where the state lasts 1 s
// at speed 1.
struct TransitionCase {
    const char* label;
    float sourceLength;
    bool sourceLoops;
    float sourceSpeed;
    engine::AnimatorTransition transition;
    float startTime;  // normalized, in the source
    float step;       // seconds
    const char* expectedState;
    float expectedTime;
};

// Changes its own copy of the transition, which lets a table row set the destination offset that
// To() has no parameter for.
engine::AnimatorTransition WithOffset(engine::AnimatorTransition transition, float offset) {
    transition.m_offset = offset;
    return transition;
}

// WithParamInterface supplies GetParam() on top of the usual fixture, so the parameterized test
// can still use Animated() while AnimatorTest itself stays free of parameters.
class ExitTimeTransitions : public AnimatorTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(ExitTimeTransitions, LeaveAtTheExitTimeAndCarryTheTimeLeftOver) {
    const TransitionCase& c = GetParam();
    // Rest stands first so that Source is entered by the request and not by default. Middle lasts
    // 0.1 s and leads on to Target, which gives the chained case two transitions to take within
    // one step.
    auto controller =
        Controller({Layer("Base Layer", {{"Rest", Clip(1.0f, true)},
                                         {"Source", Clip(c.sourceLength, c.sourceLoops), {c.transition}, c.sourceSpeed},
                                         {"Middle", Clip(0.1f, false), {To("Target")}},
                                         {"Target", Clip(1.0f, true)}})});
    Animator* animator = Animated(controller);
    animator->Play("Source", 0, c.startTime);
    animator->Advance(0.0f);
    animator->Advance(c.step);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName(c.expectedState)) << c.label;
    EXPECT_NEAR(info.normalizedTime, c.expectedTime, 1e-4f) << c.label;
}

// Some rows worked out. At speed 4 a 1 s clip is over in 0.25 s, so a 0.3 s step leaves 0.05 for
// Target. In the chain, Source and Middle use 0.1 s each out of 0.25 s, which again leaves 0.05.
// With an offset of 0.5, the 0.1 s left over ends at 0.6. In the blended row the fade starts at
// 0.5 and is only 0.1 s old at 0.6, so Source is still the current state.
INSTANTIATE_TEST_SUITE_P(Cases, ExitTimeTransitions,
                         ::testing::Values(TransitionCase{"looping, exit inside the pass", 1.0f, true, 1.0f,
                                                          To("Target", 0.5f), 0.0f, 0.7f, "Target", 0.2f},
                                           TransitionCase{"looping, exit after two passes: not yet", 1.0f, true, 1.0f,
                                                          To("Target", 2.0f), 0.0f, 1.5f, "Source", 1.5f},
                                           TransitionCase{"looping, exit after two passes", 1.0f, true, 1.0f,
                                                          To("Target", 2.0f), 0.0f, 2.25f, "Target", 0.25f},
                                           TransitionCase{"entered past its exit time", 0.5f, false, 1.0f, To("Target"),
                                                          1.0f, 0.3f, "Target", 0.3f},
                                           TransitionCase{"zero-length source hands over the whole step", 0.0f, false,
                                                          1.0f, To("Target"), 0.0f, 0.4f, "Target", 0.4f},
                                           TransitionCase{"state speed shortens the pass", 1.0f, false, 4.0f,
                                                          To("Target"), 0.0f, 0.3f, "Target", 0.05f},
                                           TransitionCase{"chain through a second state in one step", 0.1f, false, 1.0f,
                                                          To("Middle"), 0.0f, 0.25f, "Target", 0.05f},
                                           TransitionCase{"destination offset", 0.5f, false, 1.0f,
                                                          WithOffset(To("Target"), 0.5f), 0.0f, 0.6f, "Target", 0.6f},
                                           TransitionCase{"blended transition keeps the source current", 1.0f, false,
                                                          1.0f, To("Target", 0.5f, 0.5f), 0.0f, 0.6f, "Source", 0.6f}),
                         [](const auto& param) {
                             // The label becomes part of the test's name, and GoogleTest accepts
                             // only letters, digits and underscores there. Names must also be
                             // unique, so two labels may not differ in punctuation alone.
                             std::string name = param.param.label;
                             // The cast to unsigned char is needed because std::isalnum is
                             // undefined for negative values, which a plain char can hold.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(AnimatorTest, PlayWithoutATimeKeepsAStatePlayingAndAnExplicitTimeRestartsIt) {
    Animator* animator = Animated(IdleWalkOnce());
    animator->Play("Walk");
    animator->Advance(0.0f);
    animator->Advance(0.3f);
    // Asks for the state that is already playing. Without a time this must not rewind it, so 0.3
    // stays; an explicit 0.0f further down does rewind. Leaving the time out is thus different
    // from passing zero.
    animator->Play("Walk");
    animator->Advance(0.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
    animator->Play("Walk", 0, 0.0f);
    animator->Advance(0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoPosesAndReportsTheNextState) {
    auto controller = Controller(
        {Layer("Base Layer", {{"Low", RaiseArm(1.0f, true, 0.0f, 0.0f)}, {"High", RaiseArm(1.0f, true, 4.0f, 4.0f)}})});
    // Low holds the arm at 0 and High holds it at 4, so the height shows the weight of the fade
    // directly: 2 means one half.
    Animator* animator = Animated(controller);
    animator->CrossFade("High", 0.5f);
    animator->Advance(0.0f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Low"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("High"));
    animator->Advance(0.25f);
    EXPECT_NEAR(ArmY(), 2.0f, 1e-4f) << "half-way through a 0.5 s fade";
    // Brings the fade to 0.55 s, past its 0.5 s length. Only then does High become the current
    // state, with nothing of Low left in the pose.
    animator->Advance(0.3f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("High"));
    EXPECT_FLOAT_EQ(ArmY(), 4.0f);
}

TEST_F(AnimatorTest, CrossFadeBetweenTwoStatesOfOneClipBlendsItsTwoTimes) {
    // Both states share one clip object, so the blend must keep a separate time for each state and
    // not one for each clip.
    ClipPtr rise = RaiseArm(1.0f, true);
    Animator* animator = Animated(Controller({Layer("Base Layer", {{"Early", rise}, {"Late", rise}})}));
    // The last argument is the normalized time at which Late starts. After 0.25 s the fade weighs
    // Early 0.75 and Late 0.25: 0.75 * 0.5 + 0.25 * 1.5 = 0.75.
    animator->CrossFade("Late", 1.0f, -1, 0.5f);
    animator->Advance(0.0f);
    animator->Advance(0.25f);
    // Early at 0.25 s gives 0.5, Late at 0.75 s gives 1.5; a quarter into the fade.
    EXPECT_NEAR(ArmY(), 0.75f, 1e-5f);
    animator->Advance(0.75f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(ArmY(), 1.0f, 1e-5f) << "Late alone, 1.5 s in: half-way through its second pass";
}

TEST_F(AnimatorTest, FrameStageAdvancesOnlyEnabledAnimatorsOnActiveObjectsAtTheirSpeed) {
    Animator* animator = Animated(IdleWalkOnce());
    animator->Play("Walk");
    Step();  // enters Walk and plays one frame
    // Reads the state afresh on every call, since an info fetched earlier would be a copy of the
    // old time.
    const auto time = [&] { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; };

    float before = time();
    animator->SetSpeed(2.0f);
    // Six frames at double speed count as twelve.
    Step(6);
    EXPECT_NEAR(time() - before, 12.0f * kFrame, 1e-4f);

    // Taken once for the three pauses that follow: disabled component, inactive object and zero
    // speed. The last check still measures from it, so it also proves that the time spent paused
    // is not caught up on resuming.
    before = time();
    animator->SetEnabled(false);
    Step(6);
    EXPECT_FLOAT_EQ(time(), before);
    animator->SetEnabled(true);

    root->SetActive(false);
    Step(6);
    EXPECT_FLOAT_EQ(time(), before);
    root->SetActive(true);

    animator->SetSpeed(0.0f);
    Step(6);
    EXPECT_FLOAT_EQ(time(), before);
    animator->SetSpeed(1.0f);
    Step(6);
    EXPECT_NEAR(time() - before, 6.0f * kFrame, 1e-4f);
}

TEST_F(AnimatorTest, LayersPlayTheirOwnStates) {
    // Both layers have a state called Run, so the short name alone cannot tell them apart; the
    // layer index or the full name with the layer in front does.
    auto controller = Controller({Layer("Body", {{"Stand", Clip(1.0f, true)}, {"Run", Clip(1.0f, true)}}),
                                  Layer("Face", {{"Calm", Clip(1.0f, true)}, {"Run", Clip(1.0f, true)}})});
    Animator* animator = Animated(controller);
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Face"), 1);
    animator->Play("Run");  // the first layer that has it
    // This second request must not replace the first one: each goes to its own layer, and the
    // single update below carries out both.
    animator->Play("Run", 1, 0.5f);
    animator->Advance(0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Face.Run"));
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(1).IsName("Body.Run"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, BadRequestsAreReportedWithoutChangingThePlayback) {
    Animator* animator = Animated(IdleWalkOnce());
    engine::LogCapture log(true);
    animator->Play("Swim");
    animator->Advance(0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Swim\""));
    // The controller has one layer, so index 0 is the only valid one. An unknown state name is
    // merely logged as a warning, but a layer out of range throws.
    EXPECT_THROW(animator->Play("Walk", 3), std::out_of_range);
    EXPECT_THROW(animator->GetCurrentAnimatorStateInfo(1), std::out_of_range);
}

TEST_F(AnimatorTest, ClipInfoNamesThePlayingClipAndItsLength) {
    // Keeps the pointer so that the clip reported later can be compared by identity. A length of
    // zero also leaves no meaningful division of time by length, and the state is expected to
    // report 1 from the start.
    auto zero = Clip(0.0f, false);
    auto controller = Controller({Layer("Base Layer", {{"Empty", nullptr}, {"Instant", zero}})});
    Animator* animator = Animated(controller);
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(0).empty()) << "a state without a clip plays none";
    animator->Play("Instant");
    animator->Advance(0.0f);
    const auto clips = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip, zero);
    EXPECT_FLOAT_EQ(clips[0].clip->length(), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f)
        << "a zero-length state is over at once";
}

TEST_F(AnimatorTest, RefusesAControllerThatWasNeverPrepared) {
    auto raw = std::make_shared<engine::AnimatorController>();
    // Fills in the layers directly and leaves out Prepare(), which the Controller() helper would
    // have called.
    raw->layers().push_back(Layer("Base Layer", {{"Idle", Clip(1.0f, true)}}));
    Animator* animator = Animated(nullptr);
    EXPECT_THROW(animator->SetController(raw), std::logic_error);
    // The refused controller must leave nothing behind: the animator still has no controller and
    // no layers, and can be advanced in that condition.
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_EQ(animator->controller(), nullptr);
    EXPECT_NO_THROW(animator->Advance(0.1f));
}

TEST(AnimatorHash, IsTheStandardCrc32OfTheName) {
    // The digits 1 to 9 are the customary check input for CRC-32, with this result. Its top bit is
    // set, so the int that StringToHash returns is negative, hence the cast.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
}

}  // namespace
