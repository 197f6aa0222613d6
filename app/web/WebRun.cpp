/*
 * Runs the game in a browser page by handing control to Emscripten's main loop instead of looping
 * itself. StartWebRun opens the window, builds the renderer and the WebGame that owns both, loads
 * the scene and returns; after that the browser calls Frame(). Frame() drives the engine's
 * PlayerLoop, which calls back into the object for input and drawing through systems set in its
 * constructor. A quit from the window's events or the application leads to End(), which stops the
 * loop, saves and flushes the save to the browser's storage.
 */
#include "WebRun.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Autoplay.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/os/OsBridge.h"
#include "engine/platform/SdlControllerRumble.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/WindowEvents.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr float kFixedStepSeconds = 1.0f / 60.0f;
constexpr float kLongestFrameSeconds = 0.1f;  // a stalled tab is not a time jump
constexpr double kAutoplayBudgetMs = 12.0;    // autoplay steps per browser frame stop here

using engine::platform::WindowEvent;

// The engine's stage systems and the visibility callback hold a raw `this`, so the object must not
// move and must outlive them; s_game keeps it for that.
class WebGame {
public:
    WebGame(const CommandLine& cl, std::unique_ptr<engine::platform::SdlWindow> window,
            std::unique_ptr<engine::gl::GlRenderer> renderer)
        : m_cl(cl), m_window(std::move(window)), m_renderer(std::move(renderer)), m_pump(*m_window, m_sink, m_rumble) {
        engine::os::SetRumbleHook(&engine::platform::web::Vibrate);
        engine::Screen::SetSize(m_window->drawableWidth(), m_window->drawableHeight());
        engine::Screen::SetDpi(m_window->dpi());
        engine::PlayerLoop::SetSystem(engine::FrameStage::Input, [this] { PollInput(); });
        engine::PlayerLoop::SetSystem(engine::FrameStage::Render, [this] {
            if (!m_drawThisFrame) return;
            m_renderer->RenderFrame(engine::Screen::width(), engine::Screen::height());
            m_window->SwapBuffers();
        });
        if (cl.autoplay) m_autoplay.emplace(cl, AutoplaySeed(cl));
        emscripten_set_visibilitychange_callback(this, false, &WebGame::VisibilityChanged);
        engine::platform::web::WatchPage();
        m_last = emscripten_get_now();
    }

    // One browser frame.
    void Frame() {
        const double now = emscripten_get_now();
        if (m_autoplay) {
            // Fixed steps as many as fit in this browser frame, the first of them drawn.
            m_drawThisFrame = true;
            // The budget is checked after a step, so one runs however slow it is: with 5 ms steps
            // the checks see about 5, 10 and 15 ms, and three steps run.
            do {
                engine::PlayerLoop::Frame(kFixedStepSeconds);
                m_drawThisFrame = false;
            } while (!Ended() && emscripten_get_now() - now < kAutoplayBudgetMs);
        } else {
            // Seconds since the last frame began, held to 0..0.1: a 16 ms gap gives 0.016, a 5 s
            // stall gives 0.1.
            const float dt = std::clamp(static_cast<float>((now - m_last) / 1000.0), 0.0f, kLongestFrameSeconds);
            m_drawThisFrame = true;
            // The first frame takes a fixed step because m_last dates from the constructor, before
            // the scene load, whose time would otherwise count as play.
            engine::PlayerLoop::Frame(m_first ? kFixedStepSeconds : dt);
        }
        if (m_first)
            engine::Log::Info("first frame " + std::to_string(static_cast<long>(now)) + " ms after the page opened");
        m_first = false;
        m_last = now;
        engine::platform::web::BrowserStorage::FlushIfChanged(engine::PlayerPrefs::FilePath());
        // An autoplay frame of several steps counts once here. The quit is requested before
        // Ended() is read, so the limit can end the run in this same call.
        if (m_cl.frames && ++m_frames >= *m_cl.frames) engine::Application::Quit();
        if (Ended()) End();
    }

private:
    bool Ended() const { return m_sink.quitRequested() || engine::Application::quitRequested(); }

    void PollInput() {
        m_pump.Poll();
        for (int backs = engine::platform::web::TakeBackGestures(); backs > 0; --backs) Apply(WindowEvent::Kind::Back);
    }

    void Apply(WindowEvent::Kind kind) {
        WindowEvent event;
        event.kind = kind;
        m_sink.Apply(event);
    }

    // Hidden is the application pausing, which saves; the save goes to storage at once, since a
    // hidden page may be discarded without another frame.
    static EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        auto& game = *static_cast<WebGame*>(self);
        game.Apply(event->hidden ? WindowEvent::Kind::Minimised : WindowEvent::Kind::Restored);
        engine::PlayerPrefs::Save();
        engine::platform::web::BrowserStorage::Flush();
        return EM_FALSE;
    }

    // The loop is cancelled first so that no further Frame() follows. Quit comes before the save,
    // so that preferences written while quitting are still stored.
    void End() {
        emscripten_cancel_main_loop();
        engine::PlayerLoop::Quit();
        engine::PlayerPrefs::Save();
        engine::platform::web::BrowserStorage::Flush();
        if (m_autoplay) m_autoplay->Finish();
        std::fflush(stdout);
    }

    CommandLine m_cl;
    std::unique_ptr<engine::platform::SdlWindow> m_window;
    std::unique_ptr<engine::gl::GlRenderer> m_renderer;
    engine::platform::WindowEventSink m_sink;
    engine::platform::SdlControllerRumble m_rumble;
    // Declared after the window, sink and rumble because members are built in declaration order
    // and the pump's constructor is handed all three.
    engine::platform::SdlEventPump m_pump;
    std::optional<AutoplaySession> m_autoplay;
    double m_last = 0.0;
    int m_frames = 0;  // browser frames, for --frames
    bool m_first = true;
    bool m_drawThisFrame = true;
};

std::unique_ptr<WebGame> s_game;

}  // namespace

void StartWebRun(const CommandLine& cl) {
    engine::platform::WindowOptions options;
    options.width = cl.width.value_or(0);
    options.height = cl.height.value_or(0);
    std::string error;
    auto window = engine::platform::SdlWindow::Open(options, error);
    if (!window) {
        std::cerr << "cellbreak: " << error << "\n";
        engine::platform::web::ShowMessage("The game cannot draw in this browser: " + error);
        return;
    }
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    try {
        renderer = std::make_unique<engine::gl::GlRenderer>();
    } catch (const std::runtime_error& e) {
        std::cerr << "cellbreak: cannot draw with this browser's WebGL: " << e.what() << "\n";
        engine::platform::web::ShowMessage("The game cannot draw with this browser's WebGL 2.");
        return;
    }
    engine::Audio::Init(engine::AudioMode::Auto);
    // Made before the scene loads, so that the input and render systems and any autoplay session
    // are already in place.
    s_game = std::make_unique<WebGame>(cl, std::move(window), std::move(renderer));
    engine::SceneManager::LoadScene(cl.scene);
    // A rate of 0 follows the browser's own animation frames; false makes the call return instead
    // of unwinding the stack.
    emscripten_set_main_loop([] { s_game->Frame(); }, 0, false);
}
