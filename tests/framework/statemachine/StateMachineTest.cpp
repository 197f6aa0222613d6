/*
 * Checks the state machine by the order in which it calls the callbacks of its states. SetState
 * only records a request; Update carries it out by running the old state's exit, the new state's
 * enter and then the per-frame callback of the current state. The fixture registers callbacks that
 * write to a journal, and the tests compare that journal step by step. State time comes from the
 * engine clock, so Step() begins a frame before it updates the machine.
 */
#include "framework/gameplay/statemachine/StateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using PXGameplay::StateMachine;

// COUNT is not a state but the size of the table. The values run from 0 to 2, and the journal
// shows them as numbers.
enum class States { WAITING_START_GAME, IDLE, RUN, COUNT };

// Registers every state with callbacks that write "enter N", "update N", "exit N" to a journal.
class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine clock is shared by the whole process, so it is reset before and after each
        // test to keep frame times from leaking into the next one.
        engine::Time::Reset();
        for (int state = 0; state < static_cast<int>(States::COUNT); ++state) {
            Register(machine, state);
        }
    }
    void TearDown() override { engine::Time::Reset(); }

    // Callbacks write to the fixture's one journal whichever machine they are registered on, so a
    // second machine can be followed in the same way. The text is captured by value because the
    // local string is gone when they run.
    void Register(StateMachine& target, int state) {
        const std::string n = std::to_string(state);
        target.RegisterState(
            state, [this, n] { journal.push_back("enter " + n); }, [this, n] { journal.push_back("update " + n); },
            [this, n] { journal.push_back("exit " + n); });
    }

    void Step(float frame = 0.016f) {
        engine::Time::BeginFrame(frame);
        machine.Update();
    }

    // Hands over the entries and leaves the journal empty, so each check sees only what happened
    // since the last one.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    StateMachine machine{States::COUNT};
};

using Journal = std::vector<std::string>;

TEST_F(StateMachineTest, FreshMachineIsInNoState) {
    EXPECT_EQ(machine.GetState(), -1);
    EXPECT_EQ(machine.GetLastState(), -1);
    EXPECT_EQ(machine.GetStateTime(), 0.0f);
}

TEST_F(StateMachineTest, EnteredStateRunsItsPerFrameCallbackInTheSameStep) {
    machine.SetState(States::IDLE);
    // The request alone changes nothing; the state and the journal move with the next step.
    EXPECT_FALSE(machine.IsState(States::IDLE));
    EXPECT_TRUE(TakeJournal().empty());

    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"enter 1", "update 1"}));
    EXPECT_TRUE(machine.IsState(States::IDLE));
    // The first state was entered from no state, so the last state stays -1 and no exit runs.
    EXPECT_EQ(machine.GetLastState(), -1);
    EXPECT_EQ(machine.GetStateTime(), 0.0f);

    machine.SetState(States::RUN);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"exit 1", "enter 2", "update 2"}));
    EXPECT_EQ(machine.GetLastState(), 1);
}

TEST_F(StateMachineTest, OnlyTheLastRequestBeforeAStepIsCarriedOut) {
    machine.SetState(States::IDLE);
    machine.SetState(States::RUN);
    Step();
    // State 1 was requested but replaced before the step, so it is neither entered nor left.
    EXPECT_EQ(TakeJournal(), (Journal{"enter 2", "update 2"}));
}

TEST_F(StateMachineTest, RequestingTheCurrentStateNeitherLeavesNorResetsIt) {
    machine.SetState(States::IDLE);
    Step(0.5f);
    TakeJournal();

    // Asking for the state the machine is already in must not run exit and enter again.
    machine.SetState(States::IDLE);
    Step(0.25f);
    // A pending request is cancelled by asking for the current state again.
    machine.SetState(States::RUN);
    machine.SetState(States::IDLE);
    Step(0.25f);

    EXPECT_EQ(TakeJournal(), (Journal{"update 1", "update 1"}));
    // The step that entered the state took 0.5 but counts as 0; the two later steps add 0.25 +
    // 0.25.
    EXPECT_FLOAT_EQ(machine.GetStateTime(), 0.5f);
}

TEST_F(StateMachineTest, StateTimeAccumulatesAndRestartsOnTransition) {
    machine.SetState(States::IDLE);
    Step(0.1f);
    Step(0.2f);
    // The 0.1 of the entering step is not counted, because time starts at 0 on entry. Only the 0.2
    // after it is.
    EXPECT_FLOAT_EQ(machine.GetStateTime(), 0.2f);
    Step(0.3f);
    EXPECT_FLOAT_EQ(machine.GetStateTime(), 0.5f);

    machine.SetState(States::RUN);
    Step(0.4f);
    EXPECT_EQ(machine.GetStateTime(), 0.0f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(machine.GetStateTime(), 0.1f);
}

TEST_F(StateMachineTest, ExitCallbackCanRedirectThePendingTransition) {
    engine::LogCapture capture(true);
    StateMachine debugMachine(static_cast<int>(States::COUNT), true);
    Register(debugMachine, 0);
    Register(debugMachine, 2);
    debugMachine.RegisterState(States::IDLE, {}, {}, [&] {
        journal.push_back("exit 1");
        // This request arrives while the change from 1 to 2 is already under way, after the exit
        // has started and before the enter.
        debugMachine.SetState(States::WAITING_START_GAME);
    });
    debugMachine.SetState(States::IDLE);
    debugMachine.Update();
    TakeJournal();
    // Drops the log lines of the setup, so the comparison below starts at the request for RUN.
    capture.Clear();

    debugMachine.SetState(States::RUN);
    debugMachine.Update();

    // Update finds 2 pending and runs exit 1, which replaces the 2 by 0. The target is read again
    // after the exit, so 0 is entered and 2 never is.
    EXPECT_EQ(TakeJournal(), (Journal{"exit 1", "enter 0", "update 0"}));
    EXPECT_EQ(debugMachine.GetState(), 0);
    EXPECT_EQ(debugMachine.GetLastState(), 1);
    // "SET" lines are written at the request and plain lines at the change. The first request
    // shows up only as a "SET" line, since it was never carried out.
    const std::vector<engine::LogLine> expected{
        {engine::LogLevel::Info, "SET From 1 to 2"},
        {engine::LogLevel::Info, "SET From 1 to 0"},
        {engine::LogLevel::Info, "From 1 to 0"},
    };
    EXPECT_EQ(capture.lines(), expected);
}

TEST_F(StateMachineTest, DebugLinesNameRequestsAndTransitions) {
    engine::LogCapture capture(true);
    StateMachine debugMachine(3, true);
    debugMachine.SetState(2);
    debugMachine.Update();
    debugMachine.SetState(0);
    debugMachine.Update();

    // A machine without a state is logged as -1. No callbacks are registered here, so the lines do
    // not depend on them.
    const std::vector<engine::LogLine> expected{
        {engine::LogLevel::Info, "SET From -1 to 2"},
        {engine::LogLevel::Info, "From -1 to 2"},
        {engine::LogLevel::Info, "SET From 2 to 0"},
        {engine::LogLevel::Info, "From 2 to 0"},
    };
    EXPECT_EQ(capture.lines(), expected);
}

// Logging needs the debug flag; the fixture's machine is built from the enum alone and stays
// silent.
TEST_F(StateMachineTest, EnumConstructorDoesNotLog) {
    engine::LogCapture capture(true);
    machine.SetState(States::IDLE);
    Step();
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(StateMachineTest, EnterCallbackSeesTheStateBeingLeftAndItsRequestsWaitForTheNextStep) {
    std::vector<int> lastSeenOnEnter;
    // Replaces the fixture's callbacks for this state with an enter callback that asks for another
    // change at once.
    machine.RegisterState(States::RUN, [&] {
        lastSeenOnEnter.push_back(machine.GetLastState());
        machine.SetState(States::WAITING_START_GAME);
    });
    machine.SetState(States::IDLE);
    Step();
    machine.SetState(States::RUN);
    Step();
    // The request made on entry does not cut the running step short: the machine stays in 2 for
    // this step and moves to 0 in the next.
    EXPECT_EQ(machine.GetState(), 2);
    Step();
    EXPECT_EQ(machine.GetState(), 0);
    // On entry the last state is already 1, the one being left, and the callback ran just once.
    EXPECT_EQ(lastSeenOnEnter, std::vector<int>{1});
}

TEST_F(StateMachineTest, StateWithoutCallbacksCanBeEnteredAndLeft) {
    StateMachine bare(States::COUNT);
    bare.SetState(States::RUN);
    bare.Update();
    bare.SetState(States::IDLE);
    bare.Update();
    EXPECT_EQ(bare.GetState(), 1);
    EXPECT_EQ(bare.GetLastState(), 2);
}

TEST_F(StateMachineTest, RegisteringAgainReplacesAllThreeCallbacks) {
    machine.RegisterState(States::IDLE, [&] { journal.push_back("new enter"); });
    machine.SetState(States::IDLE);
    Step();
    machine.SetState(States::RUN);
    Step();
    // The new registration gave only an enter callback, so the old "update 1" and "exit 1" are
    // gone as well and not kept from before.
    EXPECT_EQ(TakeJournal(), (Journal{"new enter", "enter 2", "update 2"}));
}

// Runs the action and requires an out_of_range whose message contains "state " and the index.
// Returning without an exception counts as a failure too.
void ExpectOutOfRangeNaming(const std::function<void()>& action, const std::string& index) {
    try {
        action();
        ADD_FAILURE() << "expected std::out_of_range naming state " << index;
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("state " + index), std::string::npos) << error.what();
    }
}

TEST_F(StateMachineTest, StatesOutsideTheTableFailWithTheirIndex) {
    ExpectOutOfRangeNaming([&] { machine.RegisterState(3); }, "3");
    ExpectOutOfRangeNaming([&] { machine.RegisterState(-2); }, "-2");
    // Stepping before any request has no state to run.
    ExpectOutOfRangeNaming([&] { machine.Update(); }, "-1");

    machine.SetState(States::IDLE);
    Step();
    TakeJournal();
    // SetState accepts an index outside the table; the error comes only when Update tries to carry
    // it out.
    machine.SetState(7);
    EXPECT_TRUE(machine.IsState(States::IDLE));
    ExpectOutOfRangeNaming([&] { machine.Update(); }, "7");
    // The exit of state 1 has run by the time the lookup of 7 fails, but the current state is
    // still 1.
    EXPECT_EQ(TakeJournal(), (Journal{"exit 1"}));
    EXPECT_EQ(machine.GetState(), 1);
}

// Zero states is not covered here; a negative count is refused in the constructor, before any
// table exists.
TEST(StateMachineConstruction, NegativeStateCountIsRejected) { EXPECT_THROW(StateMachine(-1), std::invalid_argument); }

}  // namespace
