/*
 * Holds each upgrade's level, configuration and hint flag in parallel vectors that share one
 * index, which IndexOf finds by name. Levels come from the store at registration and go back to it
 * in Upgrade; costs and values are computed on demand by UpgradeData. For offline earnings,
 * pausing or quitting stamps the time, and configuring or resuming compares that stamp with the
 * clock to decide on the pop-up. Both halves of that cycle wait until Configure has run.
 */
#include "framework/gameplay/upgrades/UpgradeManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/ui/PopUpBase.h"
#include "framework/gameplay/upgrades/NumberFormat.h"
#include "framework/gameplay/upgrades/OfflineEarningsPopUp.h"
#include "framework/gameplay/upgrades/WallClock.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(UpgradeManager, "UpgradeManager");

using PXCore::Pallix;

void UpgradeManager::Register(const std::string& name, std::shared_ptr<const UpgradeData> upgradeData,
                              std::int32_t defaultLevel) {
    // Both checks come before any container is touched, so a rejected registration leaves the
    // table unchanged.
    if (!upgradeData) throw std::invalid_argument("UpgradeManager: upgrade \"" + name + "\" has no configuration");
    if (m_upgradeIndex.contains(name))
        throw std::invalid_argument("UpgradeManager: upgrade \"" + name + "\" is registered already");
    std::int32_t level = Pallix::GetInt(LEVEL_KEY, defaultLevel, name);
    if (level < 0) {
        // Only a damaged or edited store holds one; no cost or value is defined below level 0.
        engine::Log::Warning("UpgradeManager: the saved level " + std::to_string(level) + " of upgrade \"" + name +
                             "\" is below 0; reading it as level 0");
        // Only the copy in memory is corrected; the store keeps the old number until the next
        // Upgrade writes level 1.
        level = 0;
    }
    // The index is the vector size before the pushes: with three upgrades present, the new one
    // gets 3. The vectors must therefore grow together and never be reordered.
    m_upgradeIndex.emplace(name, m_upgradeData.size());
    m_upgradeLevel.push_back(level);
    m_upgradeData.push_back(std::move(upgradeData));
    m_hintsActive.push_back(false);
    ++m_nUpgrades;
}

void UpgradeManager::RegisterOfflineEarnings(const std::string& name, std::shared_ptr<const UpgradeData> upgradeData,
                                             std::int32_t defaultLevel) {
    // There is one offline earnings upgrade; registering another under a new name makes that one
    // the source of the rate.
    m_offlineEarningsKey = name;
    m_minTimeAway = MIN_TIME_AWAY;
    m_maxTimeAway = MAX_TIME_AWAY;
    m_hasOfflineEarnings = true;
    Register(name, std::move(upgradeData), defaultLevel);
}

void UpgradeManager::Configure(bool useLocalisedStrings) {
    m_useLocalisedStrings = useLocalisedStrings;
    // Opens the pause and quit handling, which ignores events until this is set. Configured goes
    // out last, once the settings are in place.
    m_initialised = true;
    if (m_hasOfflineEarnings) CheckOfflineEarnings();
    Configured.Send();
}

std::size_t UpgradeManager::IndexOf(std::string_view name) const {
    const auto found = m_upgradeIndex.find(name);
    if (found == m_upgradeIndex.end())
        throw std::out_of_range("UpgradeManager: no upgrade named \"" + std::string(name) + "\" is registered");
    return found->second;
}

// With a stored level of 4, an argument of -1 gives 4 and an argument of 7 gives 7.
std::int32_t UpgradeManager::LevelOrCurrent(std::string_view name, std::int32_t level) const {
    return level < 0 ? GetLevel(name) : level;
}

std::int32_t UpgradeManager::GetLevel(std::string_view name) const { return m_upgradeLevel[IndexOf(name)]; }

std::int64_t UpgradeManager::GetCost(std::string_view name, std::int32_t level) const {
    return DataOf(name).GetCost(LevelOrCurrent(name, level));
}

float UpgradeManager::GetValue(std::string_view name, std::int32_t level) const {
    return DataOf(name).GetValue(LevelOrCurrent(name, level), true);
}

std::string UpgradeManager::GetCostFormatted(std::string_view name, std::int32_t level,
                                             std::string_view numberFormat) const {
    return FillPlaceholder(DataOf(name).costFormat(), FormatNumber(GetCost(name, level), numberFormat));
}

// Passes false for the cap where GetValue passes true. With an internal cap at 10 and a level of
// 12, the text shows the effect of level 12 while GetValue returns that of level 10.
std::string UpgradeManager::GetValueFormatted(std::string_view name, std::int32_t level) const {
    const UpgradeData& data = DataOf(name);
    return FillPlaceholder(data.benefitFormat(), FormatFloat(data.GetValue(LevelOrCurrent(name, level), false)));
}

const std::string& UpgradeManager::GetName(std::string_view name) const { return DataOf(name).name(); }

std::int32_t UpgradeManager::GetOrder(std::string_view name) const { return DataOf(name).order(); }

// An internal cap does not count here, so such an upgrade stays on sale. The comparison is >=
// because a stored or default level may already lie above the cap.
bool UpgradeManager::IsAtLevelCap(std::string_view name) const {
    const UpgradeLevelCap& cap = DataOf(name).levelCap();
    return cap.isCapped && !cap.cappedInternal && GetLevel(name) >= cap.maxLevel;
}

std::int32_t UpgradeManager::GetGamesPlayedThisBootForVideoReward(std::string_view name) const {
    return DataOf(name).cost().gamesPlayedThisBootBeforeAdsOffered;
}

std::int32_t UpgradeManager::GetAttemptsWhilstAvailableBeforeUpgradeHint(std::string_view name) const {
    return DataOf(name).cost().attemptsWhilstAvailableBeforeUpgradeHint;
}

std::int32_t UpgradeManager::GetFreeUpgradeAfterUpgradingChance(std::string_view name) const {
    return DataOf(name).cost().freeUpgradeAfterUpgradingChance;
}

bool UpgradeManager::GetForceUpdateOnHint(std::string_view name) const {
    return DataOf(name).cost().forceUpgradeOnHint;
}

bool UpgradeManager::GetFreeUpgradeAfterUpgrading(std::string_view name) const {
    return DataOf(name).freeUpgradeAfterUpgrading();
}

void UpgradeManager::SetUpgradeHintActive(std::string_view name, bool active) { m_hintsActive[IndexOf(name)] = active; }

// Covers every registered upgrade, so a single one without a hint makes it false; with none
// registered it is true.
bool UpgradeManager::AreAllHintsActive() const {
    return std::all_of(m_hintsActive.begin(), m_hintsActive.end(), [](bool active) { return active; });
}

void UpgradeManager::Upgrade(const std::string& upgradeName, bool) {
    const std::size_t index = IndexOf(upgradeName);
    // The level is raised and stored before the event, so listeners read the new one. The last
    // upgrade is recorded after it, so during the event GetLastUpgradeType still gives the
    // previous value.
    ++m_upgradeLevel[index];
    Pallix::SetInt(LEVEL_KEY, m_upgradeLevel[index], upgradeName);
    UpgradeUpgraded.Send(upgradeName);
    m_lastUpgrade = upgradeName;
}

void UpgradeManager::LastUpgradePurchasedForVideo(std::string_view type) {
    // A different name is ignored, so a more recent upgrade stays recorded.
    if (m_lastUpgrade == type) m_lastUpgrade.clear();
}

void UpgradeManager::ResetOfflineTime() { Pallix::SetLong(AWAY_TIME_STAMP_KEY, WallClock::Current().UnixSeconds()); }

void UpgradeManager::CheckOfflineEarnings() {
    if (!m_hasOfflineEarnings) return;
    const std::int64_t now = WallClock::Current().UnixSeconds();
    // Without a stamp the default is now, which makes the time away 0 and gives no offer on a
    // first run.
    const std::int64_t last = Pallix::GetLong(AWAY_TIME_STAMP_KEY, now);
    // A stamp in the future (the device clock was turned back) gives a negative time: no offer.
    const float away = static_cast<float>(now - last);
    // The minimum itself is not enough: 60 seconds away gives nothing, 61 gives an offer.
    if (away <= m_minTimeAway) return;
    // Resuming again while the offer is open must not put a second one on top.
    if (OfflineEarningsPopUp::IsShowing()) return;
    auto* popup = PXCore::UI::PopUpBase::ShowPopup<OfflineEarningsPopUp>(OFFLINE_EARNINGS_POPUP);
    if (!popup) {
        engine::Log::Error("UpgradeManager: the offline earnings pop-up could not be shown");
        return;
    }
    // The time is limited before it is handed over: 10000 seconds away count as 7200. The rate is
    // the one at the upgrade's current level, held at an internal cap.
    popup->Configure(static_cast<std::int32_t>(std::min(away, m_maxTimeAway)), GetValue(m_offlineEarningsKey));
}

void UpgradeManager::StampTimeAway() {
    ResetOfflineTime();
    Pallix::Save();
}

void UpgradeManager::OnApplicationPause(bool paused) {
    // A pause before Configure must not stamp the time, or it would overwrite the older stamp that
    // Configure still has to compare with the clock.
    if (!TracksTimeAway()) return;
    if (paused) {
        StampTimeAway();
    } else {
        CheckOfflineEarnings();
    }
}

void UpgradeManager::OnApplicationQuit() {
    SingletonComponent::OnApplicationQuit();
    // Stamps here as well, so the time is recorded even when no pause came before the quit.
    if (TracksTimeAway()) StampTimeAway();
}

}  // namespace PXGameplay
