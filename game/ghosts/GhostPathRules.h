#pragma once

#include <string_view>

// Names and folders that callers hand to the ghost store must stay inside its folder: no absolute
// paths, no drive or URL prefixes, no "." or ".." steps, no empty steps or backslashes.
class GhostPathRules {
public:
    GhostPathRules() = delete;

    // Why part may not be used, or an empty view when it is fine.
    static std::string_view Violation(std::string_view part);
};
