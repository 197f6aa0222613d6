#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Fields.h"

namespace PXGameplay {

// How an upgrade's price grows with its level.
struct UpgradeCost {
    bool exponential = false;
    // Used when `exponential` is false.
    bool quadratic = false;
    std::int64_t initialValue = 0;
    // The factor of geometric growth, or the step of linear and quadratic growth.
    float increaseValue = 0.0f;
    // Read by the game; the upgrade module itself does not use it.
    std::int32_t gamesPlayedThisBootBeforeAdsOffered = 0;
    // Affordable showings before the hint arrow appears; -1 switches that rule off.
    std::int32_t attemptsWhilstAvailableBeforeUpgradeHint = -1;
    // Percent.
    std::int32_t freeUpgradeAfterUpgradingChance = 0;
    // While hints show, block the rest of the screen.
    bool forceUpgradeOnHint = false;
    // An explicit price per level; when not empty it replaces the formula.
    std::vector<float> manualEntry;

    void Reflect(engine::Fields& f) {
        f("exponential", exponential);
        f("quadratic", quadratic);
        f("initialValue", initialValue);
        f("increaseValue", increaseValue);
        f("gamesPlayedThisBootBeforeAdsOffered", gamesPlayedThisBootBeforeAdsOffered);
        f("attemptsWhilstAvailableBeforeUpgradeHint", attemptsWhilstAvailableBeforeUpgradeHint);
        f("freeUpgradeAfterUpgradingChance", freeUpgradeAfterUpgradingChance);
        f("forceUpgradeOnHint", forceUpgradeOnHint);
        f("manualEntry", manualEntry);
    }
};

}  // namespace PXGameplay
