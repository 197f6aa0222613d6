/*
 * Plays the shipped game level after level in one process and checks that nothing piles up: event
 * handlers, live objects, prefab templates, screens and resident memory. Each cycle goes from the
 * start screen to play, takes a Snapshot there, picks up the level's keys, and leaves by
 * completing or failing. The first Snapshot of a set of loaded scenes becomes the reference for
 * later visits to the same set, so snapshots have to be taken at the same point of each cycle.
 * Memory is compared with its value after a warm-up, and the engine is reset last.
 */
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/PlayerLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "framework/core/services/UseStatsManager.h"
#include "framework/core/ui/CoreEvents.h"
#include "framework/core/ui/UIEvents.h"
#include "framework/gameplay/cosmetics/ProgressRewardEvents.h"
#include "framework/gameplay/cosmetics/UnlockManager.h"
#include "framework/gameplay/input/TouchArea.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "framework/gameplay/upgrades/SimpleBank.h"
#include "framework/gameplay/upgrades/UpgradeManager.h"
#include "framework/ui/ScreenManager.h"
#include "game/cpi/CPICompletedEvent.h"
#include "engine/physics/Collider.h"
#include "game/events/GameplayEvents.h"
#include "game/level/Inventory.h"
#include "game/level/Key.h"
#include "game/net/HTTPRequester.h"
#include "game/screens/GameScreenManager.h"
#include "game/screens/GameScreens.h"
#include "support/ShippedGameFixture.h"

using PXUserInterface::ScreenManager;

namespace {

// CMake passes fewer under the sanitizers, where the leak check at exit is what counts.
constexpr int CYCLES = CELLBREAK_SOAK_CYCLES;
// Memory may settle during the first cycles (caches, pools, every level seen once); after that
// the resident size must stay within this much of where it was.
constexpr long RSS_ALLOWANCE_KIB = 16 * 1024;

// Handlers subscribed to every static notification of the engine's users, by name.
std::map<std::string, std::size_t> HandlerCounts() {
    // Each entry pairs a name with a reader that is called only in the loop below. The names
    // become map keys, so they must differ or a later count would replace an earlier one;
    // PopupShown and PopUpShown are two events told apart by case alone.
    const std::vector<std::pair<std::string, std::function<std::size_t()>>> events{
        {"ResetEvent", [] { return GameplayEvents::ResetEvent.HandlerCount(); }},
        {"StartGameEvent", [] { return GameplayEvents::StartGameEvent.HandlerCount(); }},
        {"LoadNextSceneEvent", [] { return GameplayEvents::LoadNextSceneEvent.HandlerCount(); }},
        {"PrisonerAttackEvent", [] { return GameplayEvents::PrisonerAttackEvent.HandlerCount(); }},
        {"LevelComplete", [] { return GameplayEvents::LevelComplete.HandlerCount(); }},
        {"StageComplete", [] { return GameplayEvents::StageComplete.HandlerCount(); }},
        {"GameOver", [] { return GameplayEvents::GameOver.HandlerCount(); }},
        {"RestartedGame", [] { return GameplayEvents::RestartedGame.HandlerCount(); }},
        {"GameStarted", [] { return GameplayEvents::GameStarted.HandlerCount(); }},
        {"TouchArea::Input", [] { return PXGameplay::TouchArea::Input.HandlerCount(); }},
        {"PopupShown", [] { return PXCore::Events::CoreEvents::PopupShown.HandlerCount(); }},
        {"PopupClosed", [] { return PXCore::Events::CoreEvents::PopupClosed.HandlerCount(); }},
        {"SystemBackPressed", [] { return PXCore::Events::CoreEvents::SystemBackPressed.HandlerCount(); }},
        {"PopUpShown", [] { return PXCore::Events::UIEvents::PopUpShown.HandlerCount(); }},
        {"LevelCompleted", [] { return PXGameplay::GameProgressManager::LevelCompleted.HandlerCount(); }},
        {"NewPlay", [] { return PXCore::UseStatsManager::NewPlay.HandlerCount(); }},
        {"CosmeticEquipped", [] { return PXGameplay::UnlockManager::CosmeticEquipped.HandlerCount(); }},
        {"CosmeticUnlocked", [] { return PXGameplay::UnlockManager::CosmeticUnlocked.HandlerCount(); }},
        {"CosmeticSkipped", [] { return PXGameplay::UnlockManager::CosmeticSkipped.HandlerCount(); }},
        {"ItemFillStartedEvent", [] { return PXGameplay::ProgressRewardEvents::ItemFillStartedEvent.HandlerCount(); }},
        {"ItemFillEndedEvent", [] { return PXGameplay::ProgressRewardEvents::ItemFillEndedEvent.HandlerCount(); }},
        {"ItemAtTargetPercent", [] { return PXGameplay::ProgressRewardEvents::ItemAtTargetPercent.HandlerCount(); }},
        {"MoneyValueChanged", [] { return PXGameplay::SimpleBank::MoneyValueChanged.HandlerCount(); }},
        {"UpgradeUpgraded", [] { return PXGameplay::UpgradeManager::UpgradeUpgraded.HandlerCount(); }},
        {"Configured", [] { return PXGameplay::UpgradeManager::Configured.HandlerCount(); }},
        {"CPILevelComplete", [] { return CPICompletedEvent::CPILevelComplete.HandlerCount(); }},
        {"HTTPResponseReceived", [] { return HTTPRequester::HTTPResponseReceived.HandlerCount(); }},
        {"HTTPErrorReceived", [] { return HTTPRequester::HTTPErrorReceived.HandlerCount(); }},
    };
    std::map<std::string, std::size_t> counts;
    for (const auto& [name, count] : events) counts[name] = count();
    return counts;
}

std::size_t Total(const std::map<std::string, std::size_t>& counts) {
    std::size_t total = 0;
    for (const auto& [name, count] : counts) total += count;
    return total;
}

// The second number in statm is the resident set in pages; with 4096-byte pages, 2500 pages give
// 2500 * 4 = 10000 KiB. If the file cannot be read the result is 0.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0;
    long residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * (::sysconf(_SC_PAGESIZE) / 1024);
}

// What a level is made of: the same stage scenes must bring the same objects and handlers back.
std::string LoadedScenes() {
    std::vector<std::string> names;
    for (engine::Scene* scene : engine::SceneManager::loadedScenes()) names.push_back(scene->name());
    // Sorting makes the text depend on which scenes are loaded and not on their order, so it can
    // serve as a map key.
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += name + " ";
    return joined;
}

struct Snapshot {
    std::map<std::string, std::size_t> handlers;
    std::size_t liveObjects = 0;
    // Prefabs are read once and kept: only a level seen for the first time may add to them.
    std::size_t templates = 0;
    int screens = 0;
};

Snapshot Take() {
    const engine::World& world = engine::World::Get();
    const std::size_t live = world.liveObjectCount();
    // Slots in the world's list may be null, so only filled ones count; those that are not live
    // are taken as templates. With 500 filled slots and 420 live objects that is 80.
    const std::size_t all =
        static_cast<std::size_t>(std::count_if(world.objects().begin(), world.objects().end(),
                                               [](const auto& object) { return object != nullptr; }));
    // The values follow the order of Snapshot's fields; the two middle ones have the same type, so
    // a swap would compile unnoticed.
    return {HandlerCounts(), live, all - live, ScreenManager::Instance()->GetScreenStackCount()};
}

// Every key of the level picked up the way the player's trigger does it: the notice is copied
// from its template each time, and whatever that copy leaves behind grows with every pickup.
int PickUpEveryKey() {
    // A level without an Inventory gives 0, and a key without a Collider is passed over uncounted,
    // so the result is the number of trigger calls made.
    auto* player = engine::World::Get().FindObjectOfType<Inventory>();
    if (player == nullptr) return 0;
    int picked = 0;
    for (Key* key : engine::World::Get().FindObjectsOfType<Key>()) {
        if (auto* collider = key->gameObject().GetComponent<engine::Collider>()) {
            player->OnTriggerEnter(*collider);
            ++picked;
        }
    }
    return picked;
}

class SoakTest : public testing_support::ShippedGameTest {
protected:
    // The assertion leaves only this method, so the test has to wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The screen is looked up one frame after the push,
    // and three more frames follow the press before the next cycle begins.
    void CompleteLevel() {
        GameScreenManager::PushScreen(GameScreenManager::ScreenID::LEVEL_COMPLETE);
        Step();
        auto* complete = dynamic_cast<LevelCompleteScreen*>(Top());
        ASSERT_NE(complete, nullptr);
        complete->PressedContinueButton();
        Step(3);
    }
    void FailLevel() {
        GameScreenManager::PushScreen(GameScreenManager::ScreenID::GAME_OVER);
        // Nothing is pressed here: the game is left to run for 2.6 s, which is 156 frames of 1/60
        // s, and three more frames follow.
        StepSeconds(0.5f + 2.1f);
        Step(3);
    }
};

TEST_F(SoakTest, LevelCyclesReturnHandlersObjectsTemplatesAndMemoryToTheirLevel) {
    const long rssAtStart = ResidentKiB();
    const std::size_t handlersBeforeMain = Total(HandlerCounts());
    LoadScene("Main");
    Step(2);
    // A third of the cycles, but at least one: 30 cycles give 10 for warm-up, 2 give 1.
    const int warmUp = std::max(1, CYCLES / 3);
    long rssAfterWarmUp = 0;
    long rssPeak = 0;
    std::map<std::string, Snapshot> firstVisit;  // by the level's scenes
    int mismatches = 0;
    int keysPickedUp = 0;
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
        // Templates grow as new levels are seen, so they are compared with the count just before
        // this start and not with the level's first visit.
        const std::size_t templatesBefore = Take().templates;
        ASSERT_NO_FATAL_FAILURE(StartPlay()) << "cycle " << cycle;
        const Snapshot now = Take();
        // emplace keeps an entry that is already there, so on a return visit first points at the
        // oldest snapshot of these scenes.
        const auto [first, isNew] = firstVisit.emplace(LoadedScenes(), now);
        // After five cycles with a difference the comparison stops, so one leak does not fill the
        // log with the same report.
        if (!isNew && mismatches < 5) {
            const Snapshot& then = first->second;
            const bool same = now.handlers == then.handlers && now.liveObjects == then.liveObjects &&
                              now.templates == templatesBefore && now.screens == then.screens;
            EXPECT_TRUE(same) << "cycle " << cycle << " (" << first->first << "): handlers " << Total(now.handlers)
                              << " vs " << Total(then.handlers) << ", live objects " << now.liveObjects << " vs "
                              << then.liveObjects << ", templates " << now.templates << " vs " << templatesBefore
                              << ", screens " << now.screens << " vs " << then.screens;
            if (!same) ++mismatches;
            // The message above gives only totals; this names the event whose count moved. Every
            // snapshot has the same names, so at() finds each one.
            for (const auto& [name, count] : now.handlers)
                EXPECT_EQ(count, then.handlers.at(name)) << name << " at cycle " << cycle;
        }
        keysPickedUp += PickUpEveryKey();
        Step(2);
        if (cycle % 2 == 0) {
            ASSERT_NO_FATAL_FAILURE(CompleteLevel()) << "cycle " << cycle;
        } else {
            ASSERT_NO_FATAL_FAILURE(FailLevel()) << "cycle " << cycle;
        }
        // With a warm-up of 10 the baseline is read at the end of cycle index 9, and the peak
        // covers index 10 onwards. A peak also catches a high point that the last reading would
        // miss.
        if (cycle + 1 == warmUp) rssAfterWarmUp = ResidentKiB();
        if (cycle + 1 > warmUp) rssPeak = std::max(rssPeak, ResidentKiB());
    }
    const Snapshot last = Take();
    std::cout << "soak: " << CYCLES << " level cycles (complete and fail alternating), " << firstVisit.size()
              << " distinct levels, " << keysPickedUp << " keys picked up; RSS " << rssAtStart << " KiB at the start, "
              << rssAfterWarmUp << " KiB after " << warmUp << " warm-up cycles, peak " << rssPeak << " KiB after, "
              << ResidentKiB() << " KiB at the end; " << Total(last.handlers) << " handlers, " << last.liveObjects
              << " live objects, " << last.templates << " templates, " << last.screens << " screens at the end\n";
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's quarantine holds freed memory back on purpose; its leak check stands in there.
    EXPECT_LE(rssPeak - rssAfterWarmUp, RSS_ALLOWANCE_KIB);
#endif
    // Integer division: 45 cycles ask for more than 4 keys, so at least 5. Without this, levels
    // with no keys would leave the pickup path untried and the test would still pass.
    EXPECT_GT(keysPickedUp, CYCLES / 10) << "the levels played must include keys";

    // With every object gone no handler may remain: it would call into freed memory.
    engine::ResetEngine();
    const auto leftover = HandlerCounts();
    for (const auto& [name, count] : leftover) EXPECT_EQ(count, 0u) << name << " still has handlers";
    EXPECT_EQ(handlersBeforeMain, 0u);
    EXPECT_EQ(engine::World::Get().liveObjectCount(), 0u);
}

}  // namespace
