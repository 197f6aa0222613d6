#pragma once

#include <array>
#include <string>

namespace PXUserInterface {
class Screen;
}

// The game's screens by id, over the screen stack.
class GameScreenManager {
public:
    enum class ScreenID {
        NONE = 0,
        START_SCREEN = 1,
        GAME_SCREEN = 2,
        LEVEL_COMPLETE = 3,
        GAME_OVER = 4,
        LEVEL_SELECT = 5
    };

    static const std::array<std::string, 6> ScreenDir;

    static PXUserInterface::Screen* PushScreen(ScreenID screen, bool pushBehind = false);
    static PXUserInterface::Screen* ReplaceScreen(ScreenID screen, bool pushBehind = false);
    static void PopScreen();

    // The resource path of a screen; an id outside the table is an index error.
    static const std::string& GetScreenDir(ScreenID screen);
};
