/*
 * Resolves the root of the shipped data, a folder or a URL, and joins relative paths to it with
 * '/', which suits both.
 */
#include "game/ghosts/StreamingAssets.h"

#include <filesystem>
#include <utility>

#include "engine/assets/Assets.h"

namespace {

std::optional<std::string>& PathOverride() {
    static std::optional<std::string> path;
    return path;
}

}  // namespace

std::string StreamingAssets::Path() {
    // An override holding an empty string still counts as set.
    if (PathOverride()) return *PathOverride();
    return (engine::Assets::Root() / "StreamingAssets").string();
}

void StreamingAssets::OverridePath(std::optional<std::string> root) { PathOverride() = std::move(root); }

bool StreamingAssets::IsUrl(std::string_view location) { return location.find("://") != std::string_view::npos; }

std::string StreamingAssets::Join(std::string_view root, std::string_view relative) {
    std::string joined(root);
    // Both "data" and "data/" joined with "a.txt" give "data/a.txt"; an empty root adds no slash,
    // which would make the path absolute.
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += relative;
    return joined;
}
