/*
 * Plays the showcase scene from its untouched start to a replay, using simulated pointer input.
 * Holding the pointer moves the prisoner, lifting it freezes the game clock, and a second hold
 * runs on to the completion panel. Each stage starts from the state the one before it left, so the
 * steps can't be reordered.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/cpi/CPIAnimationPlayer.h"
#include "game/cpi/CPIFTUE.h"
#include "game/cpi/CPILevelCompleteScreen.h"
#include "support/HeadlessFixture.h"

namespace {

class ShowcaseSceneTest : public testing_support::HeadlessTest {
protected:
    // Returns the first object with that name, or nullptr. The search passes true because the
    // completion panel is inactive at the start and still has to be found.
    engine::GameObject* Find(const char* name) const {
        for (auto* transform : engine::FindObjectsOfType<engine::Transform>(true)) {
            if (transform->gameObject().name() == name) return &transform->gameObject();
        }
        return nullptr;
    }
};

TEST_F(ShowcaseSceneTest, EscapePlaysWhileHeldAndEndsOnTheLevelCompletePanel) {
    LoadScene("Samples/Showcase");
    auto* player = engine::FindObjectOfType<CPIAnimationPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->animatorCount(), 1u);
    EXPECT_EQ(player->timelineCount(), 1u);
    engine::GameObject* prisoner = Find("Prisoner");
    engine::GameObject* panel = Find("CPILevelComplete");
    ASSERT_NE(prisoner, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    const engine::Vector3 start = prisoner->transform().localPosition();

    StepSeconds(1.0f);
    EXPECT_EQ(prisoner->transform().localPosition(), start) << "nothing moves before a touch";

    PressPointer({640, 360});
    StepSeconds(2.0f);
    ReleasePointer();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "a lift brings the game clock to a halt";
    const engine::Vector3 held = prisoner->transform().localPosition();
    EXPECT_GT(held.z, start.z);
    StepSeconds(1.0f);
    // Exact equality is meant here: with the time scale at 0, another second of steps may not move
    // the prisoner at all.
    EXPECT_EQ(prisoner->transform().localPosition(), held);

    PressPointer({640, 360});
    StepSeconds(4.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(player->touchEnabled());
    EXPECT_FALSE(engine::FindObjectOfType<CPIFTUE>()) << "the hint is gone";
    ReleasePointer();
    Step();

    ASSERT_TRUE(engine::ComponentRegistry::Invoke(*panel->GetComponent<CPILevelCompleteScreen>(), "PressedContinue"));
    Step(2);
    // Looked up afresh instead of reusing player, since the old pointer may not survive the
    // restart.
    auto* replayed = engine::FindObjectOfType<CPIAnimationPlayer>();
    ASSERT_NE(replayed, nullptr);
    EXPECT_TRUE(replayed->touchEnabled());
    EXPECT_FALSE(replayed->playing());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
