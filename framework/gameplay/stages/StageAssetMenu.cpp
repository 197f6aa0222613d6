/*
 * Creates new config assets as JSON files from a fixed table of menu entries. CreateStageAsset
 * looks up the entry, checks the folder, picks a file name that is not taken and writes what the
 * entry's function builds. The "type" value in each document matches the entry's typeName, so the
 * two must be changed together.
 */
#include "framework/gameplay/stages/StageAssetMenu.h"

#include <array>
#include <fstream>
#include <stdexcept>

#include "framework/gameplay/stages/StageDifficultyData.h"

namespace PXGameplay {

namespace {

constexpr std::string_view kAssetSuffix = ".asset.json";

nlohmann::json NewMultiSceneList() {
    // Each inner pair with a string first becomes a member of a JSON object. The explicit array()
    // makes the empty list an array.
    return {{"type", "MultiSceneListData"},
            {"isDifficultyScaleData", false},
            {"stageDifficultyData", nullptr},
            {"levels", nlohmann::json::array()}};
}

nlohmann::json NewSimpleSceneList() { return {{"type", "SimpleSceneListData"}, {"levels", nlohmann::json::array()}}; }

nlohmann::json NewStageDifficulty() {
    // The tier names come from a default-constructed StageDifficultyData, so a new asset follows
    // any change to the defaults there.
    return {{"type", "StageDifficultyData"},
            {"difficultyList", StageDifficultyData{}.difficultyList},
            {"levels", nlohmann::json::array()}};
}

// The array's size is deduced, so a new entry needs no count changed. Lookups compare the whole
// menu path exactly, including its spelling and case.
constexpr std::array kMenu{
    StageAssetMenuEntry{"Pallix/PXGameplay/SceneHandler/Multi", "MultiSceneListData", "MultiSceneListData",
                        &NewMultiSceneList},
    StageAssetMenuEntry{"Pallix/PXGameplay/SceneHandler/Simple", "SimpleSceneListData", "SimpleSceneListData",
                        &NewSimpleSceneList},
    StageAssetMenuEntry{"Pallix/PXGameplay/SceneHandler/DiffcultyData", "StageDifficultyData", "Difficulty Data",
                        &NewStageDifficulty},
};

// Tries the bare name first, then counts up from 1: if "Difficulty Data.asset.json" and
// "Difficulty Data 1.asset.json" exist, the result ends in "Difficulty Data 2.asset.json". The
// number is added to the base name each time, not to the previous attempt.
std::filesystem::path FreeAssetPath(const std::filesystem::path& folder, std::string_view baseName) {
    std::string name(baseName);
    for (int number = 1; std::filesystem::exists(folder / (name + std::string(kAssetSuffix))); ++number) {
        name = std::string(baseName) + " " + std::to_string(number);
    }
    return folder / (name + std::string(kAssetSuffix));
}

}  // namespace

std::span<const StageAssetMenuEntry> StageAssetMenu() { return kMenu; }

// The pointer refers to the static table, so it stays valid for the whole run and must not be
// deleted.
const StageAssetMenuEntry* FindStageAssetMenuEntry(std::string_view menuPath) {
    for (const auto& entry : kMenu) {
        if (entry.menuPath == menuPath) return &entry;
    }
    return nullptr;
}

std::filesystem::path CreateStageAsset(std::string_view menuPath, const std::filesystem::path& folder) {
    const StageAssetMenuEntry* entry = FindStageAssetMenuEntry(menuPath);
    if (!entry) throw std::invalid_argument("no asset is created from the menu path \"" + std::string(menuPath) + "\"");
    // With an error code, is_directory returns false on failure instead of throwing, so an
    // unreadable path ends in the same exception as a missing folder.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        throw std::runtime_error("the output folder \"" + folder.string() + "\" does not exist");
    }
    const std::filesystem::path path = FreeAssetPath(folder, entry->defaultFileName);
    // Binary mode keeps line ends as '\n' on every platform.
    std::ofstream out(path, std::ios::binary);
    out << entry->defaultContents().dump(2) << '\n';
    // Closing flushes the buffer, so the check that follows also catches errors that appear only
    // when the last data is written.
    out.close();
    if (!out) throw std::runtime_error("cannot write \"" + path.string() + "\"");
    return path;
}

}  // namespace PXGameplay
