/*
 * Declares five bucket classes that supply only constants: a preferences key and the value keys
 * stored under it. FixedKeysBucket reads both through its Derived parameter, so registration needs
 * no code here, and loading, saving and dirty tracking come from BucketBase. Saved data is found
 * by these strings, so changing one leaves what was stored under the old name behind.
 */
#pragma once

#include <array>
#include <string_view>

#include "framework/core/save/BucketBase.h"

namespace PXCore::SaveData {

// The framework's own buckets, created before any project bucket.

class BucketDevice final : public FixedKeysBucket<BucketDevice> {
public:
    static constexpr std::string_view BUCKET_KEY = "BUCKET_DEVICE";
    static constexpr std::array<std::string_view, 1> KEYS{"vendor_id"};
};

class BucketUseStats final : public FixedKeysBucket<BucketUseStats> {
public:
    static constexpr std::string_view BUCKET_KEY = "BUCKET_USE_STATS";
    // The size has to match the list: a larger one would still compile and register empty keys at
    // the end.
    static constexpr std::array<std::string_view, 11> KEYS{
        "stats_session_count",
        "stats_boot_count",
        "stats_install_time",
        "stats_session_count_this_version",
        "stats_boot_count_this_version",
        "stats_session_finished_time_stamp",
        "accumulative_session_time",
        "total_number_of_plays",
        "interstitials_watched",
        "current_install_version",
        "original_install_version",
    };
};

class BucketDebug final : public FixedKeysBucket<BucketDebug> {
public:
    static constexpr std::string_view BUCKET_KEY = "BUCKET_DEBUG";
    static constexpr std::array<std::string_view, 1> KEYS{"debugger_settings"};
};

class BucketAudio final : public FixedKeysBucket<BucketAudio> {
public:
    static constexpr std::string_view BUCKET_KEY = "Audio";
    static constexpr std::array<std::string_view, 2> KEYS{"MUSIC_ENABLED", "SFX_ENABLED"};
};

class BucketHaptic final : public FixedKeysBucket<BucketHaptic> {
public:
    static constexpr std::string_view BUCKET_KEY = "BUCKET_HAPTIC_MANAGER";
    static constexpr std::array<std::string_view, 1> KEYS{"haptic_enabled"};
};

}  // namespace PXCore::SaveData
