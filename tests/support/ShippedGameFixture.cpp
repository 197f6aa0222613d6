/*
 * Adds saved preferences to the headless engine and takes the game from its start screen into
 * play, checking the top screen before and after the start.
 */
#include "support/ShippedGameFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "framework/ui/ScreenManager.h"
#include "game/screens/GameScreens.h"

namespace testing_support {

void ShippedGameTest::SetUp() {
    // The base creates the data folder, so it has to run before the preferences are opened in it.
    HeadlessTest::SetUp();
    engine::PlayerPrefs::Open(dataDir());
}

void ShippedGameTest::TearDown() {
    // The engine is reset while the preferences are still open, so code run by the reset can still
    // use them.
    HeadlessTest::TearDown();
    engine::PlayerPrefs::Close();
}

PXUserInterface::Screen* ShippedGameTest::Top() {
    return PXUserInterface::ScreenManager::Instance()->GetCurrentScreen();
}

bool ShippedGameTest::Loaded(const std::string& scene) {
    return engine::SceneManager::GetSceneByName(scene) != nullptr;
}

void ShippedGameTest::StartPlay() {
    StepSeconds(0.6f);  // the start screen's fade
    auto* start = dynamic_cast<StartScreen*>(Top());
    ASSERT_NE(start, nullptr);
    start->StartGame();
    Step(2);
    ASSERT_NE(dynamic_cast<GameScreen*>(Top()), nullptr);
}

}  // namespace testing_support
