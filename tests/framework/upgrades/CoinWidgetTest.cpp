/*
 * Drives a coin counter frame by frame and compares the amounts it passes through with the bank it
 * follows. A change in the bank sets a new target at once, while the shown amount and the text
 * move on later ticks. Each test stores the starting money before it creates the counter, steps
 * one frame so the counter settles on that amount, changes the bank and then rolls until the
 * counter rests. Frame length and tick delay together give one tick a frame, which makes the
 * expected sequences exact.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UpgradesFixture.h"
#include "engine/os/OsBridge.h"
#include "engine/ui/Text.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/upgrades/CoinWidget.h"
#include "framework/gameplay/upgrades/SimpleBank.h"

using PXGameplay::CoinWidget;
using PXGameplay::SimpleBank;

namespace {

// One tick of the counter per frame: the frame is longer than the tick delay.
constexpr float FRAME = 0.0625f;

class CoinWidgetTest : public upgrades_test::UpgradesTest {
protected:
    void SetUp() override {
        UpgradesTest::SetUp();
        Boot();
    }
    // Builds the counter from scene data in which the money field refers to object 1, the counter
    // itself, so the text and the widget share one object. `text` is refreshed on each call and
    // points into the spawned object.
    CoinWidget* MakeCounter(bool haptics) {
        engine::GameObject* counter = Spawn({{{"id", 1},
                                              {"name", "Coins"},
                                              {"components",
                                               {{{"type", "Text"}},
                                                {{"type", "CoinWidget"},
                                                 {"m_currentMoney", {{"object", 1}}},
                                                 {"m_currencyPrefix", "$"},
                                                 {"m_currencySuffix", " coins"},
                                                 {"m_valueInterpSpeed", 4},
                                                 {"m_valueDelay", 0.03},
                                                 {"m_hapticsEnabled", haptics},
                                                 {"m_timeBetweenHaptics", 0.25},
                                                 {"m_hapticType", "LIGHT"}}}}}});
        text = counter->GetComponent<engine::Text>();
        return counter->GetComponent<CoinWidget>();
    }
    // The amounts shown, one per change, until the counter rests for a few frames.
    std::vector<std::int64_t> Roll(const CoinWidget& counter) {
        std::vector<std::int64_t> shown;
        // Five frames without a change count as rest. The limit of 1000 frames ends the loop if
        // the counter never settles, so a fault shows as a failed expectation instead of a hang.
        for (int quietFrames = 0, frame = 0; quietFrames < 5 && frame < 1000; ++frame) {
            Step(1, FRAME);
            // The first frame is always recorded, even if nothing moved, so a counter at rest
            // yields one entry and not an empty list.
            if (shown.empty() || shown.back() != counter.shownAmount()) {
                shown.push_back(counter.shownAmount());
                quietFrames = 0;
            } else {
                ++quietFrames;
            }
        }
        return shown;
    }

    engine::Text* text = nullptr;
};

TEST_F(CoinWidgetTest, RollsAQuarterOfTheGapPerTickAndEndsOneCoinAtATimeExactlyOnTheBank) {
    PXCore::Pallix::SetLong(SimpleBank::MONEY_KEY, 100);
    CoinWidget* counter = MakeCounter(false);
    Step(1, FRAME);
    EXPECT_EQ(text->text(), "$100 coins");

    SimpleBank::Instance()->AddMoney(100, "test");
    EXPECT_EQ(counter->targetAmount(), 200);
    EXPECT_EQ(text->text(), "$100 coins") << "the shown amount stays until the counter ticks";
    const std::vector<std::int64_t> shown = Roll(*counter);
    // Each step is the remaining gap divided by 4 in whole numbers, but at least 1: 100/4 = 25
    // gives 125, 75/4 = 18 gives 143, 57/4 = 14 gives 157. From a gap of 7 on the quotient is 1 or
    // 0 and the counter moves by single coins.
    EXPECT_EQ(shown, (std::vector<std::int64_t>{125, 143, 157, 167, 175, 181, 185, 188, 191, 193, 194, 195, 196, 197,
                                                198, 199, 200}));
    EXPECT_EQ(text->text(), "$200 coins");
    EXPECT_EQ(engine::os::HapticPulseCount(), 0) << "haptics are switched off on this counter";
}

// Both durations are exact in binary, so the timer meets its limit without rounding drift. Rolling
// also steps five quiet frames, long enough for a third pulse, so a count of 2 shows that a
// resting counter does not pulse.
TEST_F(CoinWidgetTest, RollsDownAsWellAndPulsesOnItsOwnTimer) {
    PXCore::Pallix::SetLong(SimpleBank::MONEY_KEY, 10);
    CoinWidget* counter = MakeCounter(true);
    Step(1, FRAME);
    SimpleBank::Instance()->OverrideMoney(0);
    const std::vector<std::int64_t> shown = Roll(*counter);
    // 10/4 = 2, 8/4 = 2, 6/4 = 1, 5/4 = 1, then one coin at a time.
    EXPECT_EQ(shown, (std::vector<std::int64_t>{8, 6, 5, 4, 3, 2, 1, 0}));
    // Eight ticks of 0.0625 s with a pulse every 0.25 s.
    EXPECT_EQ(engine::os::HapticPulseCount(), 2);
}

TEST_F(CoinWidgetTest, AChangeMidRollRestartsFromTheLastTarget) {
    PXCore::Pallix::SetLong(SimpleBank::MONEY_KEY, 0);
    CoinWidget* counter = MakeCounter(false);
    Step(1, FRAME);
    SimpleBank::Instance()->OverrideMoney(400);
    Step(2, FRAME);
    // Two ticks bring 0 to 100 and then 175. The check makes sure the second change really arrives
    // in the middle of a roll.
    ASSERT_LT(counter->shownAmount(), 400);
    SimpleBank::Instance()->OverrideMoney(800);
    EXPECT_EQ(counter->shownAmount(), 400) << "the shown amount jumps to the previous target";
    EXPECT_EQ(Roll(*counter).back(), 800);
}

TEST_F(CoinWidgetTest, SettlesOnTheBankEvenAcrossTheWhole64BitRange) {
    // The gap from the minimum to the maximum is 2^64 - 1, which a signed 64-bit subtraction
    // cannot hold. A wrapped gap would send the counter the wrong way, which the sorted check
    // would catch. At a quarter of the gap per tick the roll takes fewer than 200 frames, well
    // within the limit of Roll.
    PXCore::Pallix::SetLong(SimpleBank::MONEY_KEY, std::numeric_limits<std::int64_t>::min());
    CoinWidget* counter = MakeCounter(false);
    Step(1, FRAME);
    SimpleBank::Instance()->OverrideMoney(std::numeric_limits<std::int64_t>::max());
    const std::vector<std::int64_t> shown = Roll(*counter);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "it only ever moves towards the bank";
}

}  // namespace
