#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "CommandLine.h"
#include "GameStart.h"
#include "QuitSignals.h"
#include "WindowedRun.h"
#include "engine/assets/AssetError.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Application.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kHeadlessDefaultFrames = 300;
// Frames a headless autoplay run may take at most: every level at its time limit, with room for
// the screens between levels. In 64 bits: many levels at long limits pass any int.
std::int64_t AutoplayFrameBudget(const CommandLine& cl) {
    const double perLevel = static_cast<double>(AutoplayLevelTimeLimit(cl)) + 10.0;
    return static_cast<std::int64_t>(static_cast<double>(cl.levels.value_or(1)) * perLevel * 60.0);
}

int RunHeadless(const CommandLine& cl) {
    const std::int64_t frames = cl.frames ? *cl.frames : cl.autoplay ? AutoplayFrameBudget(cl) : kHeadlessDefaultFrames;
    if (cl.screenshot) std::cerr << "cellbreak: no window, so no screenshot is written\n";
    engine::Audio::Init(engine::AudioMode::Null);
    engine::SceneManager::LoadScene(cl.scene);
    for (std::int64_t i = 0; i < frames && !engine::Application::quitRequested(); ++i)
        engine::PlayerLoop::Frame(1.0f / 60.0f);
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
    if (code != kExitOk) return code;
    const int summary = session.Finish();
    // A check cut short has not shown that the levels can be finished.
    return QuitSignalReceived() ? kExitFailed : summary;
}

// The data dir asked for, else the default, worked out only now that the options are read.
std::optional<std::filesystem::path> DataDir(const CommandLine& cl) {
    if (!cl.dataDir.empty()) return cl.dataDir;
    std::string error;
    auto dir = DefaultDataDir(error);
    if (!dir) std::cerr << "cellbreak: " << error << "\n";
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    InstallQuitSignals();
    std::string error;
    auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::cerr << "cellbreak: " << error << "\n" << UsageText();
        return kExitUsage;
    }
    CommandLine& cl = *parsed;
    if (cl.help) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (cl.version) {
        std::cout << "cellbreak " << CELLBREAK_VERSION << "\n";
        return kExitOk;
    }

    const auto dataDir = DataDir(cl);
    if (!dataDir) return kExitUsage;
    // Bad content stops the game before the data dir is so much as created.
    if (const auto code = CheckGameAssets(cl)) return *code;
    // Held to the end of main, before anything in the folder is read or written: two copies on
    // one folder would overwrite each other's progress.
    const engine::DataDirLock lock = engine::DataDirLock::Acquire(*dataDir);
    if (lock.state() == engine::DataDirLock::State::InUse) {
        std::cerr << "cellbreak: " << dataDir->string() << ": folder in use by another cellbreak\n";
        return kExitUsage;
    }

    cl.dataDir = *dataDir;
    OpenPlayerData(cl);
    if (lock.state() == engine::DataDirLock::State::Unavailable)
        engine::Log::Warning(lock.error() + "; another copy of the game on this folder would not be noticed");

    int code = kExitOk;
    try {
        code = Run(cl);
        engine::PlayerPrefs::Save();
    } catch (const engine::AssetError& e) {
        std::cerr << "cellbreak: " << e.what() << "\n";
        code = kExitUsage;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "cellbreak: cannot read the content: " << e.what() << "\n";
        code = kExitUsage;
    }
    if (const int signal = QuitSignalReceived()) std::cerr << "cellbreak: quit on " << QuitSignalName(signal) << "\n";
    // Objects go while every engine service still exists, not in static destruction order; the
    // audio device last, since sources still stop their voices as they go.
    engine::ResetEngine();
    engine::Audio::Shutdown();
    return code;
}
