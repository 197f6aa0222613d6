#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace PXGameplay {

// The creation menu of the stage loader's config assets: which menu path makes which asset type,
// under which default file name, with which default contents.
struct StageAssetMenuEntry {
    std::string_view menuPath;
    std::string_view typeName;
    std::string_view defaultFileName;
    nlohmann::json (*defaultContents)();
};

std::span<const StageAssetMenuEntry> StageAssetMenu();
// nullptr for a path that is not on the menu.
const StageAssetMenuEntry* FindStageAssetMenuEntry(std::string_view menuPath);

// Writes a new asset of the menu entry into an existing folder and returns its path. An existing
// file is never replaced: the name takes the next free number ("Difficulty Data 1.asset.json").
// Throws std::invalid_argument for an unknown menu path, std::runtime_error when it cannot write.
std::filesystem::path CreateStageAsset(std::string_view menuPath, const std::filesystem::path& folder);

}  // namespace PXGameplay
