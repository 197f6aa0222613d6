/*
 * Runs the game in a real window: opens it, sets up drawing, input and audio, then steps the
 * player loop until something asks it to stop. Polling and drawing are not called from the loop
 * here; they are installed as systems of the Input and Render stages and run inside each frame.
 * The result is empty, with `error` set, when the window or renderer can't be made, and otherwise
 * an exit code.
 */
#include "WindowedRun.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/input/Screen.h"
#include "engine/platform/SdlControllerRumble.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/FrameImage.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
// The first frame has no earlier one to measure, so it gets a nominal step.
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
constexpr float kLongestFrameSeconds = 0.1f;  // a stall (dragging the window) is not a time jump
constexpr auto kPausedNap = std::chrono::milliseconds(10);

// The window-side frame systems, removed again before the window and renderer they use are gone.
class InstalledSystems {
public:
    // The systems keep references to all three arguments, so these must outlive this object;
    // declare it after them.
    InstalledSystems(engine::platform::SdlEventPump& pump, engine::RenderBackend& renderer,
                     engine::platform::SdlWindow& window) {
        engine::PlayerLoop::SetSystem(engine::FrameStage::Input, [&pump] { pump.Poll(); });
        engine::PlayerLoop::SetSystem(engine::FrameStage::Render, [&renderer, &window] {
            renderer.RenderFrame(engine::Screen::width(), engine::Screen::height());
            window.SwapBuffers();
        });
    }
    // The loop's systems are shared by the whole program, so without this they would go on
    // pointing at a destroyed pump, renderer and window.
    ~InstalledSystems() {
        engine::PlayerLoop::SetSystem(engine::FrameStage::Input, nullptr);
        engine::PlayerLoop::SetSystem(engine::FrameStage::Render, nullptr);
    }
    // A copy going away would clear the systems while the first object still needs them.
    InstalledSystems(const InstalledSystems&) = delete;
    InstalledSystems& operator=(const InstalledSystems&) = delete;
};

// A failed write is reported and turned into the exit code, not thrown, so the game still shuts
// down in the normal way.
int WriteScreenshot(engine::RenderBackend& renderer, const std::filesystem::path& file) {
    try {
        engine::WritePng(renderer.ReadLastFrame(), file);
        return kExitOk;
    } catch (const std::runtime_error& e) {
        std::cerr << "cellbreak: screenshot not written: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace

std::optional<int> RunWindowed(const CommandLine& cl, std::string& error) {
    engine::platform::WindowOptions options;
    // Zero stands for a side that was not given.
    options.width = cl.width.value_or(0);
    options.height = cl.height.value_or(0);
    auto window = engine::platform::SdlWindow::Open(options, error);
    if (!window) return std::nullopt;
    // Declared after the window so that it is destroyed before it: GL objects have to be released
    // while their context still exists.
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    try {
        renderer = std::make_unique<engine::gl::GlRenderer>();
    } catch (const std::runtime_error& e) {
        error = std::string("cannot draw with this GL driver: ") + e.what();
        return std::nullopt;
    }

    engine::platform::WindowEventSink sink;
    engine::platform::SdlControllerRumble rumble;
    engine::platform::SdlEventPump pump(*window, sink, rumble);
    // The screen size and dpi are set before the scene loads, so code that runs during loading
    // already sees the real values.
    engine::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    engine::Screen::SetDpi(window->dpi());
    engine::Audio::Init(engine::AudioMode::Auto);
    int code = kExitOk;
    {
        // The block ends the systems' life before the pump, renderer and window go.
        InstalledSystems systems(pump, *renderer, *window);
        engine::SceneManager::LoadScene(cl.scene);
        using Clock = std::chrono::steady_clock;
        // The clock starts after LoadScene returns, so time spent in that call doesn't count
        // towards the second frame's step.
        auto last = Clock::now();
        float dt = kFirstFrameSeconds;
        // The conditions are tested between frames, so a frame in which quitting is requested
        // still finishes. With --frames 3 the frames 0, 1 and 2 run.
        for (int frame = 0;
             !sink.quitRequested() && !engine::Application::quitRequested() && (!cl.frames || frame < *cl.frames);
             ++frame) {
            engine::PlayerLoop::Frame(dt);
            // Frames continue while paused, at a slower pace, so the loop neither spins nor stops
            // calling the input system that can end the pause.
            if (sink.paused()) std::this_thread::sleep_for(kPausedNap);
            const auto now = Clock::now();
            // Measures the whole turn, nap included. A stall of 2 s is passed on as 0.1 s, so the
            // game slows down and doesn't jump.
            dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, kLongestFrameSeconds);
            last = now;
        }
        // Quit comes before the screenshot, so a failed image can't keep the quit step from
        // running.
        engine::PlayerLoop::Quit();
        if (cl.screenshot) code = WriteScreenshot(*renderer, *cl.screenshot);
    }
    return code;
}
