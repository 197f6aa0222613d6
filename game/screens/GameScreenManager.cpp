/*
 * Turns a screen id into a prefab path and passes it to the shared screen stack, so callers deal
 * in ids and the stack deals in paths.
 */
#include "game/screens/GameScreenManager.h"

#include <stdexcept>

#include "framework/ui/ScreenManager.h"

// Indexed by the numeric value of ScreenID, so the order must match the enum: LEVEL_COMPLETE is 3
// and picks the fourth entry.
const std::array<std::string, 6> GameScreenManager::ScreenDir = {
    "NONE",
    "Prefabs/Screens/StartScreen",
    "Prefabs/Screens/GameScreen",
    "Prefabs/Screens/LevelCompleteScreen",
    "Prefabs/Screens/GameOverScreen",
    "Prefabs/Screens/LevelSelectScreen",
};

const std::string& GameScreenManager::GetScreenDir(ScreenID screen) {
    const auto index = static_cast<std::size_t>(screen);
    // A negative id wraps to a huge index in the cast, so this one comparison covers both ends.
    if (index >= ScreenDir.size()) throw std::out_of_range("screen id " + std::to_string(index) + " names no screen");
    return ScreenDir[index];
}

PXUserInterface::Screen* GameScreenManager::PushScreen(ScreenID screen, bool pushBehind) {
    return PXUserInterface::ScreenManager::Instance()->PushScreen(GetScreenDir(screen), pushBehind);
}

PXUserInterface::Screen* GameScreenManager::ReplaceScreen(ScreenID screen, bool pushBehind) {
    return PXUserInterface::ScreenManager::Instance()->ReplaceScreen(GetScreenDir(screen), pushBehind);
}

void GameScreenManager::PopScreen() { PXUserInterface::ScreenManager::Instance()->PopScreen(); }
