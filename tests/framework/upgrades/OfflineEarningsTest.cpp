/*
 * Follows the time-away reward from the stored stamp to the bank. A pause or quit writes the
 * current time, and a configure, a resume or a direct check compares that stamp with the clock,
 * multiplies whole minutes by a rounded rate and opens a pop-up, whose continue button pays. The
 * tests move the fixture's clock by hand, so nothing depends on real time. An offline upgrade has
 * to be registered before any of this happens, and a pop-up that is still showing holds back the
 * next offer.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UpgradesFixture.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/core/save/SaveDataManager.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/ui/PopUpBase.h"
#include "framework/gameplay/upgrades/OfflineEarningsPopUp.h"
#include "framework/gameplay/upgrades/SimpleBank.h"
#include "framework/gameplay/upgrades/UpgradeManager.h"

using PXCore::Pallix;
using PXGameplay::OfflineEarningsPopUp;
using PXGameplay::SimpleBank;
using PXGameplay::UpgradeManager;

namespace {

// In seconds, the unit of the clock and of the stored stamp.
constexpr std::int64_t HOUR = 3600;

class OfflineEarningsTest : public upgrades_test::UpgradesTest {
protected:
    void SetUp() override {
        UpgradesTest::SetUp();
        BootWithPopups();
    }
    // The offline upgrade earns `rate` coins a minute at every level.
    void RegisterOffline(float rate) {
        UpgradeManager::Instance()->RegisterOfflineEarnings("Offline", LinearUpgrade(10, 1.0f, rate, 0.0f), 0);
    }
    void LeftSecondsAgo(std::int64_t seconds) {
        // A negative argument puts the stamp in the future, as happens when a device clock is set
        // back.
        Pallix::SetLong(UpgradeManager::AWAY_TIME_STAMP_KEY, clock->now - seconds);
    }
    static std::vector<OfflineEarningsPopUp*> Offers() { return engine::FindObjectsOfType<OfflineEarningsPopUp>(); }
};

TEST_F(OfflineEarningsTest, TheOfferDependsOnTheTimeAway) {
    struct Case {
        const char* what;
        std::int64_t away;
        float rate;
        int offered;  // -1: no pop-up
    };
    // The offer is whole minutes times the rounded rate. 61 s is 1 minute at 10; 3 h is cut to 120
    // minutes, 120 x 10 = 1200; 150 s is 2 minutes, 2 x 7 = 14. For 5 minutes at 2.5 the rate
    // becomes 2 and the offer 10, where rounding halves up would give 15. The minimum itself, 60
    // s, is still too short.
    const Case cases[] = {
        {"30 s away offers nothing", 30, 10.4f, -1},
        {"exactly the minimum offers nothing", 60, 10.4f, -1},
        {"a stamp in the future offers nothing", -HOUR, 10.4f, -1},
        {"just over a minute earns one minute", 61, 10.4f, 10},
        {"3 h at 10.4 is held at 2 h: 10 x 120", 3 * HOUR, 10.4f, 1200},
        {"the rate rounds halves to even", 5 * 60, 2.5f, 10},
        {"whole minutes only", 150, 7.0f, 14},
    };
    UpgradeManager& manager = *UpgradeManager::Instance();
    RegisterOffline(1.0f);
    manager.Configure(false);
    ASSERT_TRUE(Offers().empty()) << "nothing stored: never away";
    int caseNumber = 0;
    for (const Case& c : cases) {
        // Each case registers under a new name, because a name that is already taken is refused.
        SCOPED_TRACE(c.what);
        // The latest offline registration names the rate.
        manager.RegisterOfflineEarnings("Offline" + std::to_string(++caseNumber), LinearUpgrade(10, 1.0f, c.rate, 0.0f),
                                        0);
        LeftSecondsAgo(c.away);
        manager.CheckOfflineEarnings();
        const auto offers = Offers();
        if (c.offered < 0) {
            EXPECT_TRUE(offers.empty());
            EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
        } else {
            ASSERT_EQ(offers.size(), 1u);
            EXPECT_EQ(offers.front()->amount(), c.offered);
            EXPECT_TRUE(OfflineEarningsPopUp::IsShowing());
            // The pop-up must be gone before the next case, since a showing offer would suppress
            // the one that case expects.
            engine::DestroyImmediate(&offers.front()->gameObject());
        }
    }
}

TEST_F(OfflineEarningsTest, ContinuingPaysTheOfferOnceAndStartsTheClockAgain) {
    // The stamp and the upgrade must both be in place before Configure, which makes the check
    // itself.
    LeftSecondsAgo(3 * HOUR);
    RegisterOffline(10.4f);
    UpgradeManager::Instance()->Configure(false);
    ASSERT_EQ(Offers().size(), 1u);
    OfflineEarningsPopUp* offer = Offers().front();
    const engine::Transform* amount = offer->transform().Find("Panel/Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->gameObject().GetComponent<engine::Text>()->text(), "$1,200");
    EXPECT_EQ(PXCore::UI::PopUpBase::NumPopupsActive(), 1);

    // Moving the clock between offer and press separates the two times: the new stamp must be the
    // time of the press.
    clock->now += 5;
    offer->OnContinueButtonPressed();
    offer->OnContinueButtonPressed();
    EXPECT_EQ(SimpleBank::Instance()->Money(), 1200) << "a second press while closing pays nothing more";
    EXPECT_EQ(Pallix::GetLong(UpgradeManager::AWAY_TIME_STAMP_KEY, 0), clock->now);
    EXPECT_FALSE(OfflineEarningsPopUp::IsShowing());
    // Closing clears the showing flag at once, but the object and the active count are checked
    // only after a frame, when the pop-up has been removed.
    Step();
    EXPECT_TRUE(Offers().empty());
    EXPECT_EQ(PXCore::UI::PopUpBase::NumPopupsActive(), 0);
}

TEST_F(OfflineEarningsTest, AShowingOfferIsNotOfferedTwice) {
    LeftSecondsAgo(2 * HOUR);
    RegisterOffline(3.0f);
    UpgradeManager::Instance()->Configure(false);
    // Configure has already opened the offer, and paying has not reset the stamp, so a second
    // check still finds two hours away and has to be stopped by the showing pop-up.
    UpgradeManager::Instance()->CheckOfflineEarnings();
    EXPECT_EQ(Offers().size(), 1u);
}

TEST_F(OfflineEarningsTest, PausingStampsTheTimeOnTheDeviceAndResumingOffersTheEarnings) {
    RegisterOffline(4.0f);
    UpgradeManager::Instance()->Configure(false);
    EXPECT_TRUE(Offers().empty()) << "never away before";
    Step();

    engine::PlayerLoop::Pause(true);
    EXPECT_EQ(Pallix::GetLong(UpgradeManager::AWAY_TIME_STAMP_KEY, 0), clock->now);
    // Ten minutes at 4 coins make the 40 expected after resuming; the pause stamp alone supplies
    // the starting time.
    clock->now += 10 * 60;
    engine::PlayerLoop::Pause(false);
    ASSERT_EQ(Offers().size(), 1u);
    EXPECT_EQ(Offers().front()->amount(), 40);
}

TEST_F(OfflineEarningsTest, ThePauseStampIsWrittenToTheDevice) {
    RegisterOffline(4.0f);
    UpgradeManager::Instance()->Configure(false);
    Step();
    const std::int64_t pausedAt = clock->now;
    engine::PlayerLoop::Pause(true);
    // The clock moves on after the pause so that a stamp taken later than the pause would not
    // match.
    clock->now += HOUR;
    // What the device holds, as a fresh launch would read it.
    Pallix::Core().saveDataManager()->LoadFromDisk();
    EXPECT_EQ(Pallix::GetLong(UpgradeManager::AWAY_TIME_STAMP_KEY, 0), pausedAt);
}

TEST_F(OfflineEarningsTest, QuittingStampsTheTimeOnTheDeviceToo) {
    RegisterOffline(4.0f);
    UpgradeManager::Instance()->Configure(false);
    Step();
    clock->now += 90;
    engine::PlayerLoop::Quit();
    // Reading the save again discards what lives in memory alone, so the stamp is found only if
    // quitting wrote it out.
    Pallix::Core().saveDataManager()->LoadFromDisk();
    EXPECT_EQ(Pallix::GetLong(UpgradeManager::AWAY_TIME_STAMP_KEY, 0), clock->now);
}

TEST_F(OfflineEarningsTest, WithoutAnOfflineUpgradeNothingIsStampedOrOffered) {
    UpgradeManager::Instance()->Register("Speed", LinearUpgrade(10, 1.0f), 0);
    UpgradeManager::Instance()->Configure(false);
    // The old stamp would earn an offer if an offline upgrade existed. It also shows whether
    // pausing writes: an untouched stamp stays one hour behind the clock.
    LeftSecondsAgo(HOUR);
    engine::PlayerLoop::Pause(true);
    EXPECT_EQ(Pallix::GetLong(UpgradeManager::AWAY_TIME_STAMP_KEY, 0), clock->now - HOUR);
    engine::PlayerLoop::Pause(false);
    UpgradeManager::Instance()->CheckOfflineEarnings();
    EXPECT_TRUE(Offers().empty());
}

}  // namespace
