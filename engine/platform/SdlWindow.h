#pragma once

#include <memory>
#include <string>

#include "engine/platform/PointerSlots.h"

struct SDL_Window;

namespace engine::platform {

struct WindowOptions {
    std::string title = "cellbreak";
    // Pixels (before high-DPI scaling); 0 on a side for a window of `aspect` sized to the display
    // (PortraitWindowSize), or to the other side when only that one is given.
    int width = 0;
    int height = 0;
    float aspect = 9.0f / 16.0f;
    bool vsync = true;
    bool visible = true;
};

// A resizable, high-DPI aware SDL window with an OpenGL 3.3 core context current on this thread.
class SdlWindow {
public:
    // Null, with `error` set to one line, when there is no display or no usable GL.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void SwapBuffers();
    // Window and drawable sizes as they are now.
    PointerSpace pointerSpace() const;
    int drawableWidth() const { return pointerSpace().drawableWidth; }
    int drawableHeight() const { return pointerSpace().drawableHeight; }
    // Dots per inch of the display the window is on; 96 when the system does not say.
    float dpi() const;

private:
    SdlWindow(SDL_Window* window, void* context) : m_window(window), m_context(context) {}

    SDL_Window* m_window;
    void* m_context;  // SDL_GLContext
};

}  // namespace engine::platform
