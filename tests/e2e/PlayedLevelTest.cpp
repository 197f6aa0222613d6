#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Vector2.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "framework/ui/ScreenManager.h"
#include "game/characters/Guard.h"
#include "game/characters/Player.h"
#include "game/characters/Prisoner.h"
#include "game/core/GameManager.h"
#include "game/level/Door.h"
#include "game/level/Inventory.h"
#include "game/level/Key.h"
#include "game/screens/GameScreens.h"
#include "support/ShippedGameFixture.h"

using PXGameplay::GameProgressManager;
using PXUserInterface::ScreenManager;

namespace {

constexpr int kKeyAndDoorLevel = 2;
constexpr int kWatchtowerLevel = 6;

// A shipped level played from its start screen by one finger held on the touch area, steering the
// joystick the way a person's thumb would.
class PlayedLevelTest : public testing_support::ShippedGameTest {
protected:
    void TearDown() override {
        if (m_fingerDown) ReleasePointer();
        ShippedGameTest::TearDown();
    }

    Player& ThePlayer() { return *GameManager::Instance()->Player(); }

    void StartLevel(int level) {
        LoadScene("Main");
        Step(2);  // the first level's stages are in before they are swapped for the one wanted
        GameProgressManager::Instance()->OverrideLevel(level);
        GameManager::Instance()->HandleLoadNextSceneEvent();
        StepSeconds(0.4f);  // the stage load
        StartPlay();
    }

    // Steers straight at `target` (on the floor plane) until the player is within half a metre of
    // it; false when that takes longer than `seconds` of game time or a fight stops the walk.
    bool WalkTo(engine::Vector3 target, float seconds = 8.0f) {
        const engine::Vector2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
        const float reach = engine::Screen::width() * 0.25f;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (!ThePlayer().IsState(Player::States::MOVEMENT) && !ThePlayer().IsState(Player::States::IDLE))
                return false;
            const engine::Vector3 d = target - ThePlayer().transform().position();
            const engine::Vector2 flat(d.x, d.z);
            if (flat.magnitude() < 0.5f) return true;
            if (!m_fingerDown) {
                PressPointer(centre);
                m_fingerDown = true;
            } else {
                MovePointer(centre + flat.normalized() * reach);
            }
            Step();
        }
        return false;
    }
    void LiftFinger() {
        if (m_fingerDown) ReleasePointer();
        m_fingerDown = false;
        Step();
    }

private:
    bool m_fingerDown = false;
};

TEST_F(PlayedLevelTest, AFingerFreesThePrisonerTakesTheKeyOpensTheDoorAndFinishes) {
    StartLevel(kKeyAndDoorLevel);
    const auto prisoners = engine::FindObjectsOfType<Prisoner>();
    auto* key = engine::FindObjectOfType<Key>();
    auto* door = engine::FindObjectOfType<Door>();
    ASSERT_EQ(prisoners.size(), 1u);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(door, nullptr);
    const engine::Vector3 doorway = door->transform().position();
    ASSERT_TRUE(ThePlayer().IsState(Player::States::MOVEMENT) || ThePlayer().IsState(Player::States::IDLE));

    ASSERT_TRUE(WalkTo(prisoners.front()->transform().position()));
    Step(5);
    EXPECT_TRUE(prisoners.front()->IsState(Prisoner::States::FOLLOW));
    EXPECT_EQ(ThePlayer().Prisoners().size(), 1u);

    ASSERT_TRUE(WalkTo(key->transform().position()));
    Step(5);
    EXPECT_EQ(ThePlayer().GetComponent<Inventory>()->keys(), 1);

    EXPECT_FALSE(door->IsOpened());
    ASSERT_TRUE(WalkTo(doorway - engine::Vector3(0, 0, 1.5f)));
    ASSERT_TRUE(WalkTo(doorway + engine::Vector3(0, 0, 1.5f)));
    EXPECT_TRUE(door->IsOpened());
    EXPECT_EQ(ThePlayer().GetComponent<Inventory>()->keys(), 0);

    // On to the finish line; past it the player runs to the end point by itself.
    const engine::Vector3 end = GameManager::Instance()->EndPoint();
    WalkTo({doorway.x, 0, end.z});
    LiftFinger();
    StepSeconds(4.0f);
    auto* complete = dynamic_cast<LevelCompleteScreen*>(Top());
    ASSERT_NE(complete, nullptr) << "the win run ends on the level-complete screen";
    EXPECT_TRUE(ThePlayer().IsState(Player::States::WIN));

    complete->PressedContinueButton();
    EXPECT_EQ(GameProgressManager::CurrentLevel(), kKeyAndDoorLevel + 1);
    Step(3);
    EXPECT_FALSE(Loaded("Stages/KeyAndDoor"));
    EXPECT_TRUE(Loaded("Stages/PatrolLine")) << "the next level is built";
    EXPECT_NE(dynamic_cast<StartScreen*>(Top()), nullptr);
}

TEST_F(PlayedLevelTest, ALonePlayerWalkingIntoAWatchersConeIsBeatenAndTheSameLevelIsBuiltAgain) {
    StartLevel(kWatchtowerLevel);
    const auto guards = engine::FindObjectsOfType<Guard>();
    ASSERT_EQ(guards.size(), 2u);
    const Guard* watcher = *std::min_element(guards.begin(), guards.end(), [](const Guard* a, const Guard* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    // Even at full health a player without a crowd is no match for a guard.
    engine::Ref<Player> player(&ThePlayer());

    // Into the watched room along its safe middle, then across to a spot a metre ahead of the left
    // watcher, along the wall its cones look down; the watcher's cone stops the walk.
    const engine::Vector3 inSight = watcher->transform().position() + watcher->transform().forward() * 1.0f;
    ASSERT_TRUE(WalkTo({0, 0, watcher->transform().position().z - 3.0f}));
    WalkTo(inSight);
    LiftFinger();
    EXPECT_TRUE(ThePlayer().Prisoners().empty()) << "nobody was freed to help";

    for (int frame = 0; frame < 600 && !dynamic_cast<GameOverScreen*>(Top()); ++frame) Step();
    ASSERT_NE(dynamic_cast<GameOverScreen*>(Top()), nullptr);
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->IsDead());
    EXPECT_TRUE(player->IsState(Player::States::DEAD));

    // Before the screen's animation and its two-second delay are over, the level stays as it is.
    StepSeconds(2.0f);
    EXPECT_TRUE(player);
    StepSeconds(0.6f);
    Step(3);
    EXPECT_FALSE(player) << "the beaten player went with its stage";
    EXPECT_EQ(GameProgressManager::CurrentLevel(), kWatchtowerLevel);
    EXPECT_TRUE(Loaded("Stages/Watchtower"));
    EXPECT_NE(dynamic_cast<StartScreen*>(Top()), nullptr);
    ASSERT_NE(GameManager::Instance()->Player(), nullptr);
    EXPECT_FALSE(GameManager::Instance()->Player()->IsDead());
}

}  // namespace
