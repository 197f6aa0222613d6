#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Display names for computer-controlled competitors, so that they look like other players.
// Callers shuffle once (optionally seeded) and then deal one name per competitor.
class RandomAINameManager {
public:
    RandomAINameManager() = delete;

    static constexpr std::size_t NAME_COUNT = 255;
    static constexpr std::size_t RESTRICTED_NAME_COUNT = 271;

    // Seeds the engine's global random generator when newSeed > 0, then shuffles the full list and
    // after it the restricted one so that no entry keeps its place. The cursor stays where it is.
    static void ShuffleList(int newSeed = -1);

    // Deals the name at the shared cursor from the full list (all scripts) and advances the cursor.
    static std::string GetRandomName();
    // The same on the Latin-script-only list.
    static std::string GetRandomNameRestricted();

private:
    // Reads at the cursor wrapped to the list's own length, since the other list may have moved the
    // shared cursor past the end of this one.
    static std::string Deal(const std::vector<std::string>& list);

    static std::vector<std::string>& NameList();
    static std::vector<std::string>& RestrictedNameList();

    static inline std::size_t m_currentIndex = 0;
};
