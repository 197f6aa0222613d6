#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Fields.h"

namespace PXGameplay {

// Config asset: for each level, the difficulty tiers its parts are drawn from.
class StageDifficultyData {
public:
    struct LevelDifficulty {
        // Tier indices, one per part, in load order.
        std::vector<std::int32_t> difficulties;

        void Reflect(engine::Fields& f) { f("difficulties", difficulties); }
    };

    // Tier names by tier index, for the people editing the tables.
    std::vector<std::string> difficultyList{"Easy", "Easy medium", "Medium", "Medium Hard", "Hard"};
    // Row n: the tiers of level n.
    std::vector<LevelDifficulty> levels;

    void Reflect(engine::Fields& f) {
        f("difficultyList", difficultyList);
        f("levels", levels);
    }
};

using LevelDifficulty = StageDifficultyData::LevelDifficulty;

}  // namespace PXGameplay
