/*
 * Tests the heads-up display in two ways: its progress formula as a plain function over a table of
 * cases, and the live display in a played level. The fixture loads the main scene, forces a level,
 * starts play and then looks up the display. The play test moves the player and calls trigger
 * handlers by hand, steps a frame, and reads fill, counter texts and scales from the display's
 * child objects.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "game/characters/Player.h"
#include "game/characters/Prisoner.h"
#include "game/core/GameManager.h"
#include "game/level/Inventory.h"
#include "game/level/Key.h"
#include "game/screens/GameHud.h"
#include "support/ShippedGameFixture.h"

namespace {

struct ProgressCase {
    float startZ, finishZ, z, expected;
};

class LevelProgressTest : public ::testing::TestWithParam<ProgressCase> {};

// The share is (z - startZ) / (finishZ - startZ), held between 0 and 1. From 10 to -10 at z = 5
// that is -5 / -20 = 0.25, so the direction does not matter; equal ends have no share and give 0.
TEST_P(LevelProgressTest, IsTheShareOfTheWayCoveredClampedToTheBar) {
    const auto c = GetParam();
    EXPECT_FLOAT_EQ(GameHud::LevelProgress(c.startZ, c.finishZ, c.z), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelProgressTest,
                         ::testing::Values(ProgressCase{0, 40, 10, 0.25f}, ProgressCase{2, 12, 12, 1.0f},
                                           ProgressCase{0, 40, -3, 0.0f} /* stepped back behind the start */,
                                           ProgressCase{0, 40, 55, 1.0f} /* the run past the finish line */,
                                           ProgressCase{10, -10, 5, 0.25f} /* a level laid out the other way */,
                                           ProgressCase{7, 7, 9, 0.0f} /* no length to cover */));

// The key-and-door level played from its start screen, its heads-up display read as a player sees it.
class GameHudTest : public testing_support::ShippedGameTest {
protected:
    // Each step builds on the one before: the level is overridden before the load event so that
    // this level is loaded, time passes for the change of scene, and play starts before the
    // display is looked up.
    void SetUp() override {
        ShippedGameTest::SetUp();
        LoadScene("Main");
        Step(2);
        PXGameplay::GameProgressManager::Instance()->OverrideLevel(2);
        GameManager::Instance()->HandleLoadNextSceneEvent();
        StepSeconds(0.4f);
        StartPlay();
        Step();
        hud = engine::FindObjectOfType<GameHud>();
        ASSERT_NE(hud, nullptr);
    }

    // Paths are child names below the display's root joined by slashes, so they have to match the
    // object names in the display.
    engine::Transform* Part(const char* path) { return hud->transform().Find(path); }
    std::string Count(const char* counter) {
        return Part((std::string(counter) + "/Count").c_str())->gameObject().GetComponent<engine::Text>()->text();
    }
    float Fill() {
        return Part("ProgressTrack/ProgressFill")->gameObject().GetComponent<engine::Image>()->fillAmount();
    }

    GameHud* hud = nullptr;
};

TEST_F(GameHudTest, TheBarFollowsThePlayerTowardsTheFinishLineAndTheCountersFollowItsKeysAndFlock) {
    Player& player = *GameManager::Instance()->Player();
    engine::GameObject* finish = nullptr;
    // Templates are skipped because they are not placed in the level. The loop does not stop at a
    // match, so the last tagged object is taken.
    for (const auto& o : engine::World::Get().objects())
        if (o && !o->isTemplate() && o->CompareTag(Player::FINISHLINE_TAG)) finish = o.get();
    ASSERT_NE(finish, nullptr);
    EXPECT_NEAR(Fill(), 0.0f, 0.02f) << "at the start";
    EXPECT_EQ(Count("KeysCounter"), "0");
    EXPECT_EQ(Count("FreedCounter"), "0");

    // Halfway to the finish line.
    const engine::Vector3 start = player.transform().position();
    // Progress is measured along z, so x and y keep their values. The tolerance below leaves room
    // for movement in the frame that follows.
    const float halfway = (start.z + finish->transform().position().z) * 0.5f;
    player.transform().SetPosition({start.x, start.y, halfway});
    Step();
    EXPECT_NEAR(Fill(), 0.5f, 0.05f);
    // The anchor's x is a fraction of the parent's width, so it can be compared with the fill
    // directly.
    EXPECT_NEAR(Part("ProgressTrack/ProgressMarker")->gameObject().GetComponent<engine::RectTransform>()->anchorMin().x,
                Fill(), 1e-6f)
        << "the marker rides at the end of the fill";

    const auto prisoners = engine::FindObjectsOfType<Prisoner>();
    ASSERT_FALSE(prisoners.empty());
    auto* touch = player.GetComponent<engine::Collider>();
    ASSERT_NE(touch, nullptr);
    // The handlers are called directly instead of steering the player into things: the prisoner
    // gets the player's collider, the inventory the key's.
    prisoners.front()->OnTriggerEnter(*touch);
    auto* key = engine::FindObjectOfType<Key>();
    ASSERT_NE(key, nullptr);
    player.GetComponent<Inventory>()->OnTriggerEnter(*key->GetComponentInChildren<engine::Collider>(true));
    Step();
    EXPECT_EQ(Count("FreedCounter"), "1");
    EXPECT_EQ(Count("KeysCounter"), "1");
    engine::Transform* pill = Part("FreedCounter");
    float tallest = 0.0f;
    // The bounce is spread over several frames, so the largest scale of ten is kept; a single
    // sample could miss the peak.
    for (int frame = 0; frame < 10; ++frame, Step()) tallest = std::max(tallest, pill->localScale().x);
    EXPECT_GT(tallest, 1.1f) << "a counter that grows bounces";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(pill->localScale().x, 1.0f) << "and settles";
    EXPECT_FLOAT_EQ(Part("KeysCounter")->localScale().x, 1.0f);
}

}  // namespace
