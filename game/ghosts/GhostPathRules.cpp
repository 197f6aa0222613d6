/*
 * Checks a relative path for forbidden characters first, then step by step between slashes, and
 * reports the first rule it breaks.
 */
#include "game/ghosts/GhostPathRules.h"

#include <algorithm>

std::string_view GhostPathRules::Violation(std::string_view part) {
    if (part.empty()) return "an empty name";
    if (part.front() == '/') return "an absolute path";
    if (part.find('\\') != std::string_view::npos) return "a backslash";
    if (part.find(':') != std::string_view::npos) return "a drive or scheme prefix";
    if (part.find('\0') != std::string_view::npos) return "a NUL character";
    std::size_t start = 0;
    // The test is <= so that a trailing slash is caught: "a/" leaves start at 2, equal to the
    // size, and the last step is empty.
    while (start <= part.size()) {
        const std::size_t end = std::min(part.find('/', start), part.size());
        const std::string_view step = part.substr(start, end - start);
        if (step.empty()) return "an empty path step";
        if (step == "." || step == "..") return "a '.' or '..' step";
        start = end + 1;
    }
    return {};
}
