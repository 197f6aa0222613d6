#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/events/Event.h"
#include "framework/core/singleton/SingletonComponent.h"
#include "framework/gameplay/upgrades/UpgradeData.h"

namespace PXGameplay {

// The table of named upgrades with their levels, and the offer of coins for the time the app was
// away. Levels are stored on every change. An unregistered name fails every per-name operation with
// std::out_of_range; a level argument below 0 means the upgrade's current level.
class UpgradeManager : public PXCore::SingletonComponent<UpgradeManager> {
public:
    static constexpr const char* LEVEL_KEY = "upgrade_manager_upgrade";
    static constexpr const char* AWAY_TIME_STAMP_KEY = "while_away_time_stamp";
    static constexpr const char* OFFLINE_EARNINGS_POPUP = "Prefabs/Popups/OfflineEarningsPopUp";
    static constexpr float MIN_TIME_AWAY = 60.0f;
    static constexpr float MAX_TIME_AWAY = 7200.0f;
    static constexpr std::int32_t MAX_CHANCE_FREE_UPGRADE = 100;

    using BasicDelegate = PXCore::Handler<>;
    using UpgradeDelegate = PXCore::Handler<const std::string&>;

    // Raised with the upgrade's name after each level-up.
    static inline PXCore::Event<UpgradeDelegate> UpgradeUpgraded{"UpgradeManager::UpgradeUpgraded"};
    static inline PXCore::Event<BasicDelegate> Configured{"UpgradeManager::Configured"};

    // Adds an upgrade at its stored level, or `defaultLevel` when none is stored. A name registered
    // twice or a missing configuration fails with std::invalid_argument.
    void Register(const std::string& name, std::shared_ptr<const UpgradeData> upgradeData, std::int32_t defaultLevel);
    // The same, for the upgrade whose value is the offline earning rate in coins per minute.
    void RegisterOfflineEarnings(const std::string& name, std::shared_ptr<const UpgradeData> upgradeData,
                                 std::int32_t defaultLevel);
    // Expected once, after every registration; offers offline earnings when there are any.
    void Configure(bool useLocalisedStrings);

    bool IsRegistered(std::string_view name) const { return m_upgradeIndex.contains(name); }
    std::int32_t GetLevel(std::string_view name) const;
    std::int64_t GetCost(std::string_view name, std::int32_t level = -1) const;
    // The effect, held at an internal cap.
    float GetValue(std::string_view name, std::int32_t level = -1) const;
    std::string GetCostFormatted(std::string_view name, std::int32_t level, std::string_view numberFormat) const;
    // The effect without the internal cap, in the upgrade's benefit text.
    std::string GetValueFormatted(std::string_view name, std::int32_t level) const;
    const std::string& GetName(std::string_view name) const;
    std::int32_t GetOrder(std::string_view name) const;
    bool IsAtLevelCap(std::string_view name) const;
    std::int32_t GetGamesPlayedThisBootForVideoReward(std::string_view name) const;
    std::int32_t GetAttemptsWhilstAvailableBeforeUpgradeHint(std::string_view name) const;
    std::int32_t GetFreeUpgradeAfterUpgradingChance(std::string_view name) const;
    bool GetForceUpdateOnHint(std::string_view name) const;
    bool GetFreeUpgradeAfterUpgrading(std::string_view name) const;
    void SetUpgradeHintActive(std::string_view name, bool active);
    bool AreAllHintsActive() const;

    // One level up, stored at once. The caller takes the coins.
    void Upgrade(const std::string& upgradeName, bool videoReward);
    const std::string& GetLastUpgradeType() const { return m_lastUpgrade; }
    void LastUpgradePurchasedForVideo(std::string_view type);

    // Stores now as the moment the player was last here.
    void ResetOfflineTime();
    // Offers the coins earned while away, unless the app was away too briefly or the offer shows.
    void CheckOfflineEarnings();

    bool Localised() const { return m_useLocalisedStrings; }
    bool initialised() const { return m_initialised; }
    std::int32_t upgradeCount() const { return m_nUpgrades; }

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    std::size_t IndexOf(std::string_view name) const;
    const UpgradeData& DataOf(std::string_view name) const { return *m_upgradeData[IndexOf(name)]; }
    std::int32_t LevelOrCurrent(std::string_view name, std::int32_t level) const;
    bool TracksTimeAway() const { return m_initialised && m_hasOfflineEarnings; }
    // Stores now and writes the store to the device, so the stamp survives the app being closed.
    void StampTimeAway();

    std::map<std::string, std::size_t, std::less<>> m_upgradeIndex;
    std::vector<std::int32_t> m_upgradeLevel;
    std::vector<std::shared_ptr<const UpgradeData>> m_upgradeData;
    std::vector<bool> m_hintsActive;
    std::int32_t m_nUpgrades = 0;
    bool m_useLocalisedStrings = false;
    bool m_initialised = false;
    std::string m_offlineEarningsKey;
    bool m_hasOfflineEarnings = false;
    float m_minTimeAway = 0.0f;
    float m_maxTimeAway = 0.0f;
    std::string m_lastUpgrade;
};

}  // namespace PXGameplay
