/*
 * Pins down how an upgrade's price and effect follow from its level. Small builders fill an
 * UpgradeCost for one growth rule each, and the table tests load each row into a new UpgradeData
 * and compare GetCost or GetValue with a number worked out by hand. Prices are 64-bit whole
 * numbers that truncate and saturate, while effects stay floats. The remaining tests cover the
 * level cap, the defaults and the refusal of negative levels.
 */
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/gameplay/upgrades/UpgradeData.h"

using PXGameplay::UpgradeCost;
using PXGameplay::UpgradeData;
using PXGameplay::UpgradeLevelCap;
using PXGameplay::UpgradeValue;

namespace {

UpgradeCost Linear(std::int64_t initial, float step) {
    UpgradeCost cost;
    cost.initialValue = initial;
    cost.increaseValue = step;
    return cost;
}
UpgradeCost Quadratic(std::int64_t initial, float step) {
    UpgradeCost cost = Linear(initial, step);
    cost.quadratic = true;
    return cost;
}
UpgradeCost Geometric(std::int64_t initial, float factor) {
    UpgradeCost cost = Linear(initial, factor);
    cost.exponential = true;
    return cost;
}
// The start of 1 and step of 2 make the formula disagree with the list: with alsoExponential it
// would give 1 * 2^2 = 4 at level 2, so a price of 3 from the entry 3.0 must come from the list.
UpgradeCost Manual(std::vector<float> entries, bool alsoExponential = false) {
    UpgradeCost cost = Linear(1, 2.0f);
    cost.exponential = alsoExponential;
    cost.manualEntry = std::move(entries);
    return cost;
}

TEST(UpgradeCost, EachGrowthRuleGivesItsPrice) {
    struct Case {
        const char* what;
        UpgradeCost cost;
        std::int32_t level;
        std::int64_t expected;
    };
    // A linear step is rounded to a whole number first, ties going to the even one, so 2.5 adds 2
    // per level. The quadratic rule adds step * level^2: 100 + 3 * 16 = 148, and 10 + 0.5 * 9 =
    // 14.5 gives 14. The geometric rule multiplies: 100 * 1.5^3 = 337.5 gives 337. Two linear
    // saturation rows overshoot by exactly one, such as max - 5 + 3 * 2.
    const Case cases[] = {
        {"linear, 2.5 rounds to 2, level 0", Linear(10, 2.5f), 0, 10},
        {"linear, 2.5 rounds to 2, level 1", Linear(10, 2.5f), 1, 12},
        {"linear, 2.5 rounds to 2, level 2", Linear(10, 2.5f), 2, 14},
        {"linear, 3.5 rounds to 4", Linear(10, 3.5f), 1, 14},
        {"linear beyond the float range stays exact", Linear(9'000'000'000'000'000'001, 1.0f), 1,
         9'000'000'000'000'000'002},
        {"quadratic 100 / 3 at level 4", Quadratic(100, 3.0f), 4, 148},
        {"quadratic truncates toward zero", Quadratic(10, 0.5f), 3, 14},
        {"geometric 100 / 1.5 at level 2", Geometric(100, 1.5f), 2, 225},
        {"geometric truncates toward zero", Geometric(100, 1.5f), 3, 337},
        {"geometric past the 64-bit range saturates", Geometric(1, 10.0f), 40,
         std::numeric_limits<std::int64_t>::max()},
        {"linear past the 64-bit range saturates", Linear(std::numeric_limits<std::int64_t>::max() - 5, 3.0f), 2,
         std::numeric_limits<std::int64_t>::max()},
        {"linear step times level past the 64-bit range saturates", Linear(0, 1e18f), 100,
         std::numeric_limits<std::int64_t>::max()},
        {"linear falling past the 64-bit range saturates", Linear(std::numeric_limits<std::int64_t>::min() + 5, -3.0f),
         2, std::numeric_limits<std::int64_t>::min()},
        {"manual list of three at level 7 gives the third", Manual({5.0f, 20.7f, 45.9f}), 7, 45},
        {"manual entry in range, truncated", Manual({5.0f, 20.7f, 45.9f}), 1, 20},
        {"negative manual entry truncates toward zero", Manual({-2.7f}), 0, -2},
        {"a manual list wins over the formula", Manual({3.0f}, true), 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpgradeData data;
        data.SetCost(c.cost);
        EXPECT_EQ(data.GetCost(c.level), c.expected);
    }
}

TEST(UpgradeValue, EachGrowthRuleGivesItsEffect) {
    struct Case {
        const char* what;
        UpgradeValue value;
        std::int32_t level;
        float expected;
    };
    // Same rules without truncation: 1 + 0.25 * 4^2 = 5 and 2 * 1.5^2 = 4.5. Level 9 is past the
    // list of two, so its last entry holds.
    const Case cases[] = {
        {"linear", {false, false, 1.5f, 0.5f, {}}, 3, 3.0f},
        {"quadratic", {false, true, 1.0f, 0.25f, {}}, 4, 5.0f},
        {"geometric", {true, false, 2.0f, 1.5f, {}}, 2, 4.5f},
        {"manual, not truncated", {false, false, 0.0f, 0.0f, {0.5f, 1.75f}}, 9, 1.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpgradeData data;
        data.SetValue(c.value);
        EXPECT_FLOAT_EQ(data.GetValue(c.level, false), c.expected);
    }
}

TEST(UpgradeValue, AnInternalCapHoldsTheEffectOnlyWhenAskedCapped) {
    UpgradeData data;
    data.SetValue({false, false, 1.0f, 2.0f, {}});
    // The effect is 1 + 2 * level, so holding level 8 at the cap of 5 gives 11 instead of 17. The
    // second flag makes the cap internal; cleared below, it leaves the effect at 17 even when a
    // capped value is asked for.
    data.SetLevelCap({true, true, 5});
    EXPECT_FLOAT_EQ(data.GetValue(8, true), data.GetValue(5, true));
    EXPECT_FLOAT_EQ(data.GetValue(8, true), 11.0f);
    EXPECT_FLOAT_EQ(data.GetValue(8, false), 17.0f);
    EXPECT_FLOAT_EQ(data.GetValue(3, true), 7.0f) << "levels below the cap are untouched";

    data.SetLevelCap({true, false, 5});
    EXPECT_FLOAT_EQ(data.GetValue(8, true), 17.0f) << "a plain cap stops the level, not the effect";
}

TEST(UpgradeData, DefaultsAndLevelsBelowZero) {
    UpgradeData data;
    EXPECT_EQ(data.name(), "override me");
    EXPECT_EQ(data.costFormat(), "${0}");
    EXPECT_EQ(data.benefitFormat(), "{0}s");
    EXPECT_EQ(data.order(), -1);
    EXPECT_THROW(data.GetCost(-1), std::out_of_range);
    EXPECT_THROW(data.GetValue(-1, true), std::out_of_range);
}

}  // namespace
