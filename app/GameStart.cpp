#include "GameStart.h"

#include "AssetCheck.h"

#include <iostream>
#include <memory>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/services/Vavivaza.h"
#include "framework/gameplay/progress/GameProgressManager.h"

namespace {

constexpr int kExitUsage = 2;

// Command-line choices about progress that need the game's services, applied once the first scene
// has woken (its bootstrap has made the save store) and before anything in it starts.
void ApplyProgressOptions(const CommandLine& cl) {
    if (!cl.level) return;
    auto applied = std::make_shared<bool>(false);
    engine::SceneManager::AddSceneLoadedListener([level = *cl.level, applied](engine::Scene& scene) {
        if (*applied) return;
        *applied = true;
        if (!PXCore::Vavivaza::Instance().Core()) {
            engine::Log::Warning("--level ignored: scene '" + scene.name() + "' starts no game services");
            return;
        }
        PXGameplay::GameProgressManager::Instance()->OverrideLevel(level);
    });
}

}  // namespace

std::optional<int> CheckGameAssets(const CommandLine& cl) {
    const std::filesystem::path assets =
        cl.assetsDir.empty() ? std::filesystem::path(CELLBREAK_ASSETS_DIR) : cl.assetsDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) {
        std::cerr << "cellbreak: no assets folder at " << assets.string() << "\n";
        return kExitUsage;
    }
    engine::Assets::SetRoot(assets);
    try {
        CheckAllAssets(assets);
        if (!engine::SceneManager::SceneExists(cl.scene)) {
            std::cerr << "cellbreak: no scene named '" << cl.scene << "' in " << assets.string() << "\n";
            return kExitUsage;
        }
    } catch (const engine::AssetError& e) {
        std::cerr << "cellbreak: " << e.what() << "\n";
        return kExitUsage;
    } catch (const std::filesystem::filesystem_error& e) {
        // A link loop or a folder that cannot be read inside the assets.
        std::cerr << "cellbreak: cannot read the content in " << assets.string() << ": " << e.what() << "\n";
        return kExitUsage;
    }
    return std::nullopt;
}

void OpenPlayerData(const CommandLine& cl) {
    engine::Log::OpenFile(cl.dataDir);
    engine::PlayerPrefs::Open(cl.dataDir);
    if (cl.resetProgress) {
        // Forget everything before any service reads it, so nothing starts from stale values.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
    }
    if (cl.seed) engine::Random::InitState(*cl.seed);
    ApplyProgressOptions(cl);
}
