/*
 * Tests how touches start and stop a show made of an animator and an optional timeline. BuildShow
 * creates the content and must come before MakePlayer, which puts a CPIAnimationPlayer in charge
 * of it; Touch then sends presses through the static TouchArea input. A press ramps the animator
 * speed to 1 and a lift ramps it back to 0 over the given stop time. With a timeline, a lift after
 * a press lowers the global time scale too.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorTestKit.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/timeline/TimelinePlayer.h"
#include "framework/gameplay/input/TouchArea.h"
#include "game/cpi/CPIAnimationPlayer.h"
#include "game/cpi/CPICompletedEvent.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Animator;
using engine::TimelinePlayer;
using PXGameplay::TouchArea;
using Press = TouchArea::PressType;

// A 0.5 s ramp takes about ten of these frames, each changing the value by 0.1.
constexpr float kFrame = 0.05f;

class CPIAnimationPlayerTest : public testing_support::HeadlessTest {
protected:
    // A showcase root with an animated puppet and, optionally, a timeline moving a hero.
    void BuildShow(bool withTimeline) {
        m_show = Create("Show");
        m_animator = Create("Puppet", m_show)->AddComponent<Animator>();
        m_animator->SetController(
            anim_test::Controller({anim_test::Layer("Base Layer", {{"Wave", anim_test::RaiseArm(1.0f, true)}})}));
        // Without a timeline m_timeline and m_hero stay null, so HeroX must not be called.
        if (!withTimeline) return;
        engine::GameObject* stage = Create("Stage", m_show);
        m_timeline = stage->AddComponent<TimelinePlayer>();
        m_hero = Create("Hero", stage);
        auto clip = std::make_shared<engine::AnimationClip>();
        // The hero's x runs from 0 to 10 in 10 seconds, so it reads as the timeline's time in
        // seconds.
        clip->AddCurve("", "localPosition.x", engine::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 10.0f));
        auto asset = std::make_shared<engine::TimelineAsset>();
        asset->AddTrack({"Hero", {{0.0f, clip}}});
        m_timeline->SetAsset(asset);
    }

    CPIAnimationPlayer& MakePlayer(float playStopTime) {
        engine::GameObject* object = Create("Capture");
        // Kept inactive so that the show and the stop time are already set when the component
        // starts and collects its animators and timelines.
        object->SetActive(false);
        auto* player = object->AddComponent<CPIAnimationPlayer>();
        player->SetGameObjects({engine::Ref<engine::GameObject>(m_show)});
        player->SetPlayStopTime(playStopTime);
        object->SetActive(true);
        return *player;
    }

    static void Touch(Press press) { TouchArea::SendInputEvent(press); }
    float Speed() const { return m_animator->speed(); }
    float HeroX() const { return m_hero->transform().localPosition().x; }

    engine::GameObject* m_show = nullptr;
    Animator* m_animator = nullptr;
    TimelinePlayer* m_timeline = nullptr;
    engine::GameObject* m_hero = nullptr;
};

TEST_F(CPIAnimationPlayerTest, StartsFrozenWithNormalTimeScaleAndOnlyActiveContent) {
    BuildShow(true);
    engine::GameObject* hidden = Create("Hidden", m_show);
    hidden->AddComponent<Animator>();
    // Switched off before the player is made, so it is left out of the animator count of 1.
    hidden->SetActive(false);
    // A scale other than 1 beforehand shows that the player itself puts it back to normal.
    engine::Time::SetTimeScale(0.3f);
    const CPIAnimationPlayer& player = MakePlayer(0.5f);
    EXPECT_EQ(player.animatorCount(), 1u);
    EXPECT_EQ(player.timelineCount(), 1u);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    EXPECT_FALSE(m_timeline->isPlaying());
    EXPECT_FALSE(player.playing());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(CPIAnimationPlayerTest, ZeroRampTimeSwitchesAtOnce) {
    BuildShow(true);
    const CPIAnimationPlayer& player = MakePlayer(0.0f);
    Touch(Press::DOWN);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_TRUE(m_timeline->isPlaying());
    EXPECT_TRUE(player.playing());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Touch(Press::UP);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // Frozen game time holds the timeline where it is.
    Step(10, kFrame);
    // Read after ten frozen frames, so the comparison covers only time in which nothing should
    // move.
    const float held = HeroX();
    Step(10, kFrame);
    EXPECT_FLOAT_EQ(HeroX(), held);
    Touch(Press::DOWN);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Step(10, kFrame);
    EXPECT_GT(HeroX(), held);
}

TEST_F(CPIAnimationPlayerTest, LiftDuringASpeedUpEndsAtZeroAfterTheLaterSlowDown) {
    BuildShow(true);
    MakePlayer(0.5f);
    Touch(Press::DOWN);
    // Four frames of 0.05 s are 0.2 s of the 0.5 s ramp, hence a speed of 0.4.
    Step(4, kFrame);
    EXPECT_NEAR(Speed(), 0.4f, 1e-4f);
    Touch(Press::UP);
    // The slow-down starts from full speed and, being newer, writes last each frame.
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The speed-up still has about 0.3 s to run when the slow-down begins, so both are active for
    // the first frames. The expected values run from 0.9 in frame 1 to 0.1 in frame 9.
    for (int frame = 1; frame < 10; ++frame) {
        Step(1, kFrame);
        EXPECT_NEAR(Speed(), 1.0f - frame * kFrame / 0.5f, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(engine::Time::timeScale(), 1.0f - frame * kFrame / 0.5f, 1e-4f) << "frame " << frame;
    }
    // Frame sums only approximate 0.5 s: the ramps end within a frame of it.
    Step(2, kFrame);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // More frames check that the speed does not rise again once both ramps have ended.
    Step(10, kFrame);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
}

TEST_F(CPIAnimationPlayerTest, TouchesAreIgnoredAfterCompletion) {
    BuildShow(true);
    const CPIAnimationPlayer& player = MakePlayer(0.0f);
    // Completion is sent before the first press, so the show is still frozen and must stay so.
    CPICompletedEvent::SendLevelCompleteEvent();
    EXPECT_FALSE(player.touchEnabled());
    Touch(Press::DOWN);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    EXPECT_FALSE(m_timeline->isPlaying());
    EXPECT_FALSE(player.playing());
}

TEST_F(CPIAnimationPlayerTest, WithoutTimelinesTheTimeScaleIsLeftAlone) {
    BuildShow(false);
    MakePlayer(0.0f);
    // Set after the player is made, so that whatever its start does to the scale cannot hide a
    // later change.
    engine::Time::SetTimeScale(0.7f);
    Touch(Press::DOWN);
    Touch(Press::UP);
    Touch(Press::DOWN);
    Step(3, kFrame);
    Touch(Press::UP);
    Step(3, kFrame);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.7f);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
}

TEST_F(CPIAnimationPlayerTest, LiftBeforeAnyPressLeavesTheTimeScaleAlone) {
    BuildShow(true);
    MakePlayer(0.0f);
    // A lift that follows a press stops time; with no press before it, the scale must stay at 1
    // rather than drop to 0.
    Touch(Press::UP);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    EXPECT_FALSE(m_timeline->isPlaying());
}

TEST_F(CPIAnimationPlayerTest, DestroyedPlayerNoLongerListens) {
    BuildShow(false);
    // Counted first, because the player's own handler is measured against whatever is already
    // registered.
    const std::size_t before = TouchArea::Input.HandlerCount();
    CPIAnimationPlayer& player = MakePlayer(0.0f);
    EXPECT_EQ(TouchArea::Input.HandlerCount(), before + 1);
    engine::DestroyImmediate(&player.gameObject());
    EXPECT_EQ(TouchArea::Input.HandlerCount(), before);
    EXPECT_FALSE(CPICompletedEvent::CPILevelComplete.HasHandlers());
    Touch(Press::DOWN);
    // The animator keeps the speed of 0 it was given when the player started, as the destroyed
    // player no longer answers the press.
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
}

}  // namespace
