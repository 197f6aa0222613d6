#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "CommandLine.h"
#include "GameStart.h"
#include "WindowedRun.h"
#include "engine/assets/AssetError.h"
#include "engine/audio/Audio.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Application.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kHeadlessDefaultFrames = 300;

// Frames a headless autoplay run may take at most: every level at its time limit, with room for
// the screens between levels.
int AutoplayFrameBudget(const CommandLine& cl) {
    const float perLevel = AutoplayLevelTimeLimit(cl) + 10.0f;
    return static_cast<int>(static_cast<float>(cl.levels.value_or(1)) * perLevel * 60.0f);
}

int RunHeadless(const CommandLine& cl) {
    const int frames = cl.frames.value_or(cl.autoplay ? AutoplayFrameBudget(cl) : kHeadlessDefaultFrames);
    if (cl.screenshot) std::cerr << "cellbreak: no window, so no screenshot is written\n";
    engine::Audio::Init(engine::AudioMode::Null);
    engine::SceneManager::LoadScene(cl.scene);
    for (int i = 0; i < frames && !engine::Application::quitRequested(); ++i) engine::PlayerLoop::Frame(1.0f / 60.0f);
    engine::PlayerLoop::Quit();
    return kExitOk;
}

bool HasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // An explicit SDL video driver (such as "offscreen") brings its own GL surface without X.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

int RunGame(const CommandLine& cl) {
    if (cl.headless) return RunHeadless(cl);
    std::string error;
    if (const auto code = RunWindowed(cl, error)) return *code;
    std::cerr << "cellbreak: " << error << "; running headless\n";
    return RunHeadless(cl);
}

int Run(CommandLine cl) {
    if (!cl.headless && !HasDisplay()) {
        std::cerr << "cellbreak: no display (DISPLAY and WAYLAND_DISPLAY are unset); running the autoplay headless\n";
        cl.headless = true;
        cl.autoplay = true;
    }
    if (!cl.autoplay) return RunGame(cl);
    const AutoplaySession session(cl, AutoplaySeed(cl));
    const int code = RunGame(cl);
    return code != kExitOk ? code : session.Finish();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::cerr << "cellbreak: " << error << "\n" << UsageText();
        return kExitUsage;
    }
    const CommandLine& cl = *parsed;
    if (cl.help) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (cl.version) {
        std::cout << "cellbreak " << CELLBREAK_VERSION << "\n";
        return kExitOk;
    }

    if (const auto code = CheckGameAssets(cl)) return *code;
    OpenPlayerData(cl);

    int code = kExitOk;
    try {
        code = Run(cl);
        engine::PlayerPrefs::Save();
    } catch (const engine::AssetError& e) {
        std::cerr << "cellbreak: " << e.what() << "\n";
        code = kExitUsage;
    }
    // Objects go while every engine service still exists, not in static destruction order; the
    // audio device last, since sources still stop their voices as they go.
    engine::ResetEngine();
    engine::Audio::Shutdown();
    return code;
}
