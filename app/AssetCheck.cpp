/*
 * Walks the whole assets folder, sorts the relative paths and picks a check for each file by its
 * suffix. Config assets go to the asset check and then the stage-list check, prefabs and scenes
 * are turned into objects whose fields are range-checked, and files with other suffixes are passed
 * over. No error is caught here, so the first failing check ends the walk.
 */
#include "AssetCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "EditorRangeCheck.h"
#include "StageSceneCheck.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneReader.h"
#include "engine/scene/World.h"

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Call only after EndsWith has matched: "UI/Menu.prefab.json" becomes "UI/Menu".
std::string Strip(const std::string& relative, const std::string& suffix) {
    return relative.substr(0, relative.size() - suffix.size());
}

// Template objects made only to be checked, gone however the check ends.
struct ObjectsReadForCheck {
    explicit ObjectsReadForCheck(std::vector<engine::GameObject*> read) : roots(std::move(read)) {}
    ~ObjectsReadForCheck() {
        for (engine::GameObject* root : roots) engine::World::Get().DestroyImmediate(*root);
    }
    // A copy would destroy the same roots a second time.
    ObjectsReadForCheck(const ObjectsReadForCheck&) = delete;
    ObjectsReadForCheck& operator=(const ObjectsReadForCheck&) = delete;

    std::vector<engine::GameObject*> roots;
};

}  // namespace

void CheckAllAssets(const std::filesystem::path& assetsRoot) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assetsRoot)) {
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), assetsRoot).generic_string());
    }
    // Directory iteration order is unspecified; sorting makes the same broken file the first one
    // reported on every run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        if (EndsWith(file, ".asset.json")) {
            engine::Assets::CheckConfigAsset(Strip(file, ".asset.json"));
            CheckStageListScenes(Strip(file, ".asset.json"));
        } else if (EndsWith(file, ".prefab.json")) {
            engine::GameObject& prefab = engine::Resources::LoadOrThrow(Strip(file, ".prefab.json"));
            CheckEditorRanges({&prefab}, (assetsRoot / file).string());
        } else if (EndsWith(file, ".scene.json")) {
            const std::string path = (assetsRoot / file).string();
            const ObjectsReadForCheck scene(
                engine::SceneReader::ReadObjects(engine::SceneReader::ParseFile(path), path));
            CheckStageLoaderScenes(scene.roots, path);
            CheckEditorRanges(scene.roots, path);
        }
    }
}
