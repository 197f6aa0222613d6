#pragma once

#include <filesystem>

// Reads every scene, prefab and config asset under the assets folder once, before anything opens,
// so that a content mistake stops the game with its one-line error instead of surfacing mid-play.
// Throws engine::AssetError on the first broken file.
void CheckAllAssets(const std::filesystem::path& assetsRoot);
