/*
 * Loads the shipped Main scene and steps frames by hand to check how levels are built, finished,
 * lost and requested again. The tests act through screens, the game manager or gameplay events,
 * then step on, because a stage load only shows its result some frames after the request. What
 * they read back is shared state: the level counter, the screen stack, the loaded scenes and the
 * current player.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include "framework/gameplay/progress/GameProgressManager.h"
#include "framework/ui/ScreenManager.h"
#include "game/characters/Player.h"
#include "game/core/GameManager.h"
#include "game/events/GameplayEvents.h"
#include "game/indicators/OnScreenIndicators.h"
#include "game/screens/GameScreenManager.h"
#include "game/screens/GameScreens.h"
#include "support/ShippedGameFixture.h"

using PXGameplay::GameProgressManager;
using PXUserInterface::ScreenManager;

namespace {

// The level cycle of the shipped Main scene, driven the way a player's presses would.
class LevelCycleTest : public testing_support::ShippedGameTest {
protected:
    int StackSize() { return ScreenManager::Instance()->GetScreenStackCount(); }
};

TEST_F(LevelCycleTest, StartUpPushesTwoStartScreensAndBuildsTheCurrentLevel) {
    LoadScene("Main");
    EXPECT_EQ(StackSize(), 1) << "the game manager's own start screen";
    EXPECT_EQ(GameManager::Instance()->Player(), nullptr) << "no stage yet";
    // The end point is still the origin here, which is what gives the check for a different value
    // after the stage load its meaning.
    EXPECT_EQ(GameManager::Instance()->EndPoint(), engine::Vector3(0, 0, 0));
    Step(2);
    EXPECT_EQ(StackSize(), 2) << "a second start screen one frame after the stage load";
    EXPECT_TRUE(Loaded("Stages/Start"));
    EXPECT_TRUE(Loaded("Stages/FirstSteps"));
    EXPECT_TRUE(Loaded("Stages/Finish"));
    ASSERT_NE(GameManager::Instance()->Player(), nullptr);
    EXPECT_NE(GameManager::Instance()->EndPoint(), engine::Vector3(0, 0, 0));
}

TEST_F(LevelCycleTest, ContinueOnLevelCompleteBuildsTheNextLevelOverTheStartUpScreen) {
    LoadScene("Main");
    Step(2);
    StartPlay();
    // A Ref tests false once its object is destroyed, so the old player can still be asked about
    // after its stage has gone; a raw pointer could not.
    engine::Ref<Player> firstPlayer(GameManager::Instance()->Player());
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::LEVEL_COMPLETE);
    Step();
    dynamic_cast<LevelCompleteScreen*>(Top())->PressedContinueButton();
    // The level counter moves within the press itself, before another frame runs; the stages
    // follow over the next frames.
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 1);
    Step();
    EXPECT_FALSE(firstPlayer) << "the previous stage's player went with its stage";
    Step(2);
    EXPECT_TRUE(Loaded("Stages/Yard"));
    EXPECT_FALSE(Loaded("Stages/FirstSteps"));
    // The first start screen and the next level's start screen: the finished level's game and
    // level-complete screens are gone rather than kept hidden for the rest of the session.
    EXPECT_EQ(StackSize(), 2);
    EXPECT_NE(dynamic_cast<StartScreen*>(Top()), nullptr);
}

TEST_F(LevelCycleTest, GameOverRebuildsTheSameLevel) {
    LoadScene("Main");
    Step(2);
    // Pins the level, so that the check after the rebuild compares with a known number.
    GameProgressManager::Instance()->OverrideLevel(0);
    StartPlay();
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::GAME_OVER);
    // Half a second for the screen's animation and a little over its two-second delay; the three
    // frames after that let the level be rebuilt.
    StepSeconds(0.5f + 2.1f);
    Step(3);
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 0);
    EXPECT_TRUE(Loaded("Stages/FirstSteps"));
    EXPECT_NE(dynamic_cast<StartScreen*>(Top()), nullptr);
}

TEST_F(LevelCycleTest, KeysOfTheLevelAreMarkedForTheScreenBorderIndicatorsUntilTaken) {
    LoadScene("Main");
    GameProgressManager::Instance()->OverrideLevel(2);  // one key behind a door
    Step(2);
    // Asks for a build explicitly, so the stage comes from the overridden level whichever one the
    // start-up load picked.
    GameManager::Instance()->HandleLoadNextSceneEvent();
    Step(3);
    ASSERT_NE(OnScreenIndicators::CurrentInstance(), nullptr);
    const auto& targets = OnScreenIndicators::CurrentInstance()->targets();
    ASSERT_EQ(targets.size(), 1u);
    ASSERT_TRUE(targets.front());
    EXPECT_TRUE(targets.front()->CompareTag("Key"));
}

// A second press of Continue (or any other next-scene request) before the level it started has
// loaded must not build that level a second time beside the first.
TEST_F(LevelCycleTest, ANextSceneRequestWhileTheLevelIsStillLoadingIsIgnored) {
    LoadScene("Main");
    Step(2);
    StartPlay();
    engine::LogCapture log(true);
    GameplayEvents::SendLoadNextSceneEvent();
    // No frame runs between the two requests, so this one arrives while the first one's load is
    // still pending and earns the single warning.
    GameplayEvents::SendLoadNextSceneEvent();
    Step(3);

    EXPECT_EQ(engine::FindObjectsOfType<Player>().size(), 1u);
    std::vector<std::string> stageScenes;
    for (const engine::Scene* scene : engine::SceneManager::loadedScenes())
        if (scene->name().starts_with("Stages/")) stageScenes.push_back(scene->name());
    // The comparison covers order and duplicates as well as names: a level built twice would list
    // its stages twice.
    EXPECT_EQ(stageScenes, (std::vector<std::string>{"Stages/Start", "Stages/FirstSteps", "Stages/Finish"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "while level 0 is still loading"));

    // The refusal must end with the load, or the game could never move on to another level.
    GameplayEvents::SendLoadNextSceneEvent();
    Step(3);
    EXPECT_EQ(engine::FindObjectsOfType<Player>().size(), 1u) << "once loaded, the next request is served";
}

}  // namespace
