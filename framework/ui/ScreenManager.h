#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/Ref.h"
#include "framework/core/singleton/SingletonComponent.h"
#include "framework/ui/Screen.h"

namespace engine {
class Canvas;
class CanvasScaler;
}  // namespace engine

namespace PXUserInterface {

// Keeps the game's full-screen panels on a stack. Every show makes a fresh copy of a screen
// template under the root canvas; the screen a new one covers is hidden, and copies taken off the
// stack are destroyed by the same call.
//
// Errors (std::logic_error, std::invalid_argument) leave the stack as it was: no root canvas, a
// path without a screen template, removing from an empty stack.
class ScreenManager : public PXCore::SingletonComponent<ScreenManager> {
public:
    using ScreenStack = std::vector<engine::Ref<Screen>>;

    void SetRootCanvas(engine::Canvas* canvas);
    engine::Canvas* GetCanvas() const { return m_canvas.Get(); }
    // The resolution the UI layout is designed for.
    engine::Vector2 GetCanvasRefResolution() const;
    // Width and height of the canvas's own rectangle.
    engine::Vector2 GetCanvasResolution() const;

    // Bottom first; the back is the current screen.
    const ScreenStack& GetScreenStack() const { return m_screenStack; }
    int GetScreenStackCount() const { return static_cast<int>(m_screenStack.size()); }
    // Null when the stack is empty.
    Screen* GetCurrentScreen() const;

    // The template's Screen (not a copy).
    Screen& GetScreenModel(const std::string& path) const;

    // Shows a copy over the current screen, or just behind it with pushBehind; the current
    // screen is hidden either way.
    Screen* PushScreen(const std::string& screenDir, bool pushBehind = false);
    Screen* PushScreen(const Screen& screen, bool pushBehind = false);
    // Shows a copy in place of the current screen, which is destroyed.
    Screen* ReplaceScreen(const std::string& screenDir, bool pushBehind = false);
    Screen* ReplaceScreen(const Screen& screen, bool pushBehind = false);
    // Destroys the screens above `stackLevel` and shows a copy on top of those that remain.
    void ReplaceScreenAtStackLevel(const std::string& screenDir, int stackLevel);
    Screen* ReplaceScreenAtStackLevel(const Screen& screen, int stackLevel);
    Screen* ReplaceAllScreens(const std::string& screenDir);
    Screen* ReplaceAllScreens(const Screen& screen);
    // Hides and destroys the current screen; the one beneath stays hidden.
    void PopScreen();

private:
    Screen* CreateCopy(const Screen& screen);
    void RequireScreens(const char* operation) const;
    Screen* PopTop();
    // Hides prevScreen and destroys every copy waiting in m_screensToDestory. The new copy is left
    // in its template's active state.
    void DoScreenSwap(Screen* prevScreen);

    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::CanvasScaler> m_canvasScaler;
    ScreenStack m_screenStack;
    ScreenStack m_screensToDestory;
};

}  // namespace PXUserInterface
