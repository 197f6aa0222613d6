/*
 * Declares two buckets as plain data: each class passes itself to FixedKeysBucket and supplies its
 * bucket key and a compile-time list of value keys. No value key occurs twice across the two
 * lists, and it must stay so, because KeyBucketDict::Add throws on a repeat.
 */
#pragma once

#include <array>
#include <string_view>

#include "framework/core/save/BucketBase.h"

namespace PXCore::SaveData {

// The buckets this game adds to the framework's through ProjectSaveDataInterface.

class BucketGameplaySubmodule final : public FixedKeysBucket<BucketGameplaySubmodule> {
public:
    static constexpr std::string_view BUCKET_KEY = "BUCKET_GAMEPLAYSUBMODULE";
    // The size must change with the list: an extra entry does not compile, but a size too large
    // leaves empty keys at the end.
    static constexpr std::array<std::string_view, 22> KEYS{
        "simple_bank_money",
        "best_score",
        "current_xp",
        "current_level",
        "progress_manager_level",
        "progress_manager_stage",
        "upgrade_manager_upgrade",
        "while_away_time_stamp",
        "upgrade_purchased",
        "upgrade_unafford_cost",
        "unlocked_items",
        "skipped_items",
        "current_cosmetic",
        "prize_box_keys",
        "prize_box_current_index",
        "progress_reward_current_progress",
        "seen_cosmetics",
        "double_button_ignore_count",
        "visits_to_prize_box_screen",
        "cosmetic_unlock_index",
        "visits_to_prize_box_screen_no_cosmetic",
        "upgrade_afford_cost",
    };
};

class BucketGameplay final : public FixedKeysBucket<BucketGameplay> {
public:
    static constexpr std::string_view BUCKET_KEY = "BUCKET_GAMEPLAY";
    static constexpr std::array<std::string_view, 1> KEYS{"sample_ley"};
};

}  // namespace PXCore::SaveData
