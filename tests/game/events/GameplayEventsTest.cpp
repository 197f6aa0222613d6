/*
 * Checks the static gameplay event hub: a send without listeners is harmless, a send raises its
 * own event and no other in the table, and a guard passed along reaches the listeners unchanged.
 * The events without arguments are driven through one table that pairs an event with its sender.
 * The events are shared by the whole process while the listeners are locals, so a test that
 * subscribes also unsubscribes before it returns.
 */
#include "game/events/GameplayEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Delegate = GameplayEvents::BasicDelegate;
using BasicEvent = PXCore::Event<Delegate>;

struct BasicEventCase {
    const char* name;
    // A reference, so that subscribing through the table reaches the hub's own event and not a
    // copy of it.
    BasicEvent& event;
    void (*send)();
};

const std::array<BasicEventCase, 8> BASIC_EVENTS{{
    {"ResetEvent", GameplayEvents::ResetEvent, &GameplayEvents::SendResetEvent},
    {"StartGameEvent", GameplayEvents::StartGameEvent, &GameplayEvents::SendStartGameEvent},
    {"LoadNextSceneEvent", GameplayEvents::LoadNextSceneEvent, &GameplayEvents::SendLoadNextSceneEvent},
    {"LevelComplete", GameplayEvents::LevelComplete, &GameplayEvents::SendLevelCompleteEvent},
    {"StageComplete", GameplayEvents::StageComplete, &GameplayEvents::SendStageCompleteEvent},
    {"GameOver", GameplayEvents::GameOver, &GameplayEvents::SendGameOverEvent},
    {"RestartedGame", GameplayEvents::RestartedGame, &GameplayEvents::SendRestartGameEvent},
    {"GameStarted", GameplayEvents::GameStarted, &GameplayEvents::SendGameStartedEvent},
}};

class Tally {
public:
    void Handle() { ++count; }
    int count = 0;
};

// Relies on no other test having left a handler behind, which the HasHandlers check confirms
// before each send.
TEST(GameplayEvents, SendingWithoutListenersDoesNothing) {
    for (const BasicEventCase& entry : BASIC_EVENTS) {
        EXPECT_FALSE(entry.event.HasHandlers()) << entry.name;
        EXPECT_NO_THROW(entry.send()) << entry.name;
    }
    EXPECT_NO_THROW(GameplayEvents::SendPrisonerAttackEvent(nullptr));
}

TEST(GameplayEvents, EachSendReachesOnlyItsOwnEvent) {
    // Tally i listens to event i, so a count that is off names both the event sent and the one
    // that was wrongly raised.
    std::array<Tally, BASIC_EVENTS.size()> tallies;
    for (std::size_t i = 0; i < BASIC_EVENTS.size(); ++i) {
        BASIC_EVENTS[i].event.Subscribe(Delegate::Bind(&tallies[i], &Tally::Handle));
    }

    // The counts build up over the loop. After sent = 2, tallies 0 to 2 must hold 1 and tallies 3
    // to 7 must still hold 0, which catches both a crossed wire and a double send.
    for (std::size_t sent = 0; sent < BASIC_EVENTS.size(); ++sent) {
        BASIC_EVENTS[sent].send();
        for (std::size_t i = 0; i < BASIC_EVENTS.size(); ++i) {
            EXPECT_EQ(tallies[i].count, i <= sent ? 1 : 0)
                << "after sending " << BASIC_EVENTS[sent].name << ", count of " << BASIC_EVENTS[i].name;
        }
    }

    for (std::size_t i = 0; i < BASIC_EVENTS.size(); ++i) {
        // This delegate is built anew, so removal works only if delegates with the same object and
        // method compare equal.
        BASIC_EVENTS[i].event.Unsubscribe(Delegate::Bind(&tallies[i], &Tally::Handle));
        EXPECT_FALSE(BASIC_EVENTS[i].event.HasHandlers()) << BASIC_EVENTS[i].name;
    }
}

class AttackWitness {
public:
    void HandlePrisionerAttack(Character* guard) { guards.push_back(guard); }
    std::vector<Character*> guards;
};

TEST(GameplayEvents, PrisonerAttackGivesTheSameGuardToEveryListener) {
    // The hub never looks inside a guard; any distinct address stands in for one.
    int guardStandIn = 0;
    auto* guard = reinterpret_cast<Character*>(&guardStandIn);
    AttackWitness player;
    AttackWitness prisoner;
    const auto playerHandler = GameplayEvents::PrisonerAttack::Bind(&player, &AttackWitness::HandlePrisionerAttack);
    const auto prisonerHandler = GameplayEvents::PrisonerAttack::Bind(&prisoner, &AttackWitness::HandlePrisionerAttack);
    GameplayEvents::PrisonerAttackEvent.Subscribe(playerHandler);
    GameplayEvents::PrisonerAttackEvent.Subscribe(prisonerHandler);

    GameplayEvents::SendPrisonerAttackEvent(guard);

    // Comparing whole vectors checks the number of calls as well as the pointer: a second delivery
    // would fail too.
    EXPECT_EQ(player.guards, std::vector<Character*>{guard});
    EXPECT_EQ(prisoner.guards, std::vector<Character*>{guard});
    GameplayEvents::PrisonerAttackEvent.Unsubscribe(playerHandler);
    GameplayEvents::PrisonerAttackEvent.Unsubscribe(prisonerHandler);
}

}  // namespace
