/*
 * Loads the sample scene and checks that the runner replays its ghost file with a name label above
 * it, finishes the route and starts again. The steps share one scene clock, so each time limit
 * builds on the steps before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/ghosts/GhostNameTag.h"
#include "game/ghosts/GhostPlayer.h"
#include "game/ghosts/SampleGhostRunner.h"
#include "support/HeadlessFixture.h"

namespace {

class GhostSampleScene : public testing_support::HeadlessTest {};

TEST_F(GhostSampleScene, RunnerReplaysTheShippedGhostUnderADealtName) {
    LoadScene("Samples/Ghost");
    auto* runner = engine::FindObjectOfType<SampleGhostRunner>();
    auto* tag = engine::FindObjectOfType<GhostNameTag>();
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(tag, nullptr);
    auto* player = runner->GetComponent<GhostPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->ghostData(), nullptr) << "the shipped ghost file did not load";
    EXPECT_EQ(player->ghostData()->m_fileName, "Track_l0_g0");

    const auto* label = tag->GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text().empty());

    StepSeconds(3.0f);
    const engine::Vector3 midway = runner->transform().position();
    EXPECT_GT(midway.z, -2.0f) << "the runner follows the recorded route along +z";
    EXPECT_NEAR(tag->transform().position().x, midway.x, 1e-4f) << "the name floats over the runner";
    EXPECT_GT(tag->transform().position().y, midway.y + 1.0f);

    // 6.5 s have passed after this step. One finished run with the player's time back below 1 s
    // puts the length of the recording between 5.5 s and 6.5 s.
    StepSeconds(3.5f);
    EXPECT_EQ(runner->runsFinished(), 1);
    EXPECT_EQ(runner->eventsSeen(), 3);
    EXPECT_LT(player->time(), 1.0f) << "the run starts over";
    // A higher time half a second later shows that the second run is playing and not held at its
    // start.
    const float replayTime = player->time();
    StepSeconds(0.5f);
    EXPECT_NE(player->ghostData(), nullptr);
    EXPECT_GT(player->time(), replayTime);
}

}  // namespace
