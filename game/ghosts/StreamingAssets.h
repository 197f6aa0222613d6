#pragma once

#include <optional>
#include <string>
#include <string_view>

// The read-only data shipped beside the assets: <assets root>/StreamingAssets by default. A build
// that serves it from a web server replaces the root with a URL ("https://host/data").
class StreamingAssets {
public:
    StreamingAssets() = delete;

    static std::string Path();
    // std::nullopt goes back to the folder under the assets root.
    static void OverridePath(std::optional<std::string> root);

    // Whether a location is a URL rather than a file-system path.
    static bool IsUrl(std::string_view location);

    // root joined with a relative path written with '/' separators.
    static std::string Join(std::string_view root, std::string_view relative);
};
