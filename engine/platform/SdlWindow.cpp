/*
 * Opens the SDL window with its OpenGL context and tears both down again. Open starts the
 * subsystems, sets the context attributes, then makes the window, the context and the swap
 * interval in that order, and each failure undoes the steps before it, so a null result leaves
 * nothing running. A finished SdlWindow owns both handles and its start of the subsystems until
 * the destructor runs. The size and density queries ask SDL afresh on each call, so they follow a
 * window that is resized or moved to another display.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include "engine/platform/WindowSize.h"

namespace engine::platform {

namespace {

// SDL counts the starts of each subsystem, so the same mask has to be given to every matching
// quit.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("cannot start the window system: ") + SDL_GetError();
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // In a web page: WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // Attributes are taken up when the window and context are created, so all of them have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    WindowSize size = CompleteWindowSize(options.width, options.height, options.aspect);
    // Only a request with neither side given gets here, since one given side has already filled in
    // the other.
    if (size.width <= 0 || size.height <= 0) {
        SDL_Rect display{};
        // A failed query leaves a zero rectangle, which PortraitWindowSize answers with its fixed
        // size.
        if (SDL_GetDisplayUsableBounds(0, &display) != 0) display = {};
        size = PortraitWindowSize(display.w, display.h, options.aspect);
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.width, size.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // This also makes the context current, which the swap interval calls below depend on.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The error text is copied before the cleanup, whose own SDL calls could replace it.
        error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
}

SdlWindow::~SdlWindow() {
    // Reverse order of creation: the context goes before its window, and the video subsystem last.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(kSubsystems);
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(m_window); }

PointerSpace SdlWindow::pointerSpace() const {
    PointerSpace space;
    // The window size is in screen coordinates and the drawable size in pixels; on a high-DPI
    // display the two can differ.
    SDL_GetWindowSize(m_window, &space.windowWidth, &space.windowHeight);
    SDL_GL_GetDrawableSize(m_window, &space.drawableWidth, &space.drawableHeight);
    return space;
}

float SdlWindow::dpi() const {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    return display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0.0f ? diagonal
                                                                                                           : 96.0f;
}

}  // namespace engine::platform
