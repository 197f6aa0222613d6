/*
 * Checks how PXCore::Event stores handlers and calls them. A handler joins a target object to one
 * of its member functions, and the event runs its handlers in order on each Send. Most tests bind
 * small listener objects that write to a shared journal, then compare the journal with the
 * expected sequence of calls. The others cover handler equality, which Unsubscribe depends on,
 * exceptions thrown by handlers, argument passing, and subscriptions changed from several threads.
 */
#include "framework/core/events/Event.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using BasicHandler = PXCore::Handler<>;
using BasicEvent = PXCore::Event<BasicHandler>;

// Appends its name to a shared journal whenever one of its handlers runs.
class Listener {
public:
    // The journal is kept by reference, so it has to outlive the listener.
    Listener(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}
    virtual ~Listener() = default;

    virtual void Handle() { m_journal.push_back(m_name); }
    // A second function on the same target, for showing that a handler is identified by both
    // parts.
    void HandleOther() { m_journal.push_back(m_name + ".other"); }

    // Builds a new handler on each call. Handlers compare by value, so a test can unsubscribe with
    // a fresh one and need not keep the one it subscribed.
    BasicHandler Bound() { return BasicHandler::Bind(this, &Listener::Handle); }

protected:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

// Overrides Handle with a different mark, "L!" instead of "L", so the journal shows which version
// ran.
class LoudListener : public Listener {
public:
    using Listener::Listener;
    void Handle() override { m_journal.push_back(m_name + "!"); }
};

class EventTest : public ::testing::Test {
protected:
    // Declared ahead of the listeners because their constructors take a reference to it.
    std::vector<std::string> journal;
    BasicEvent event{"TestEvent"};
    Listener a{"A", journal};
    Listener b{"B", journal};
    Listener c{"C", journal};

    // Clears the journal first, so the result holds the calls of this one send, and returns a copy
    // that later sends cannot change.
    std::vector<std::string> SendAndTake() {
        journal.clear();
        event.Send();
        return journal;
    }
};

using Journal = std::vector<std::string>;

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    event.Subscribe(c.Bound());
    event.Subscribe(a.Bound());
    event.Subscribe(b.Bound());
    EXPECT_EQ(SendAndTake(), (Journal{"C", "A", "B"}));
}

TEST_F(EventTest, HandlerSubscribedTwiceRunsTwiceAndOneUnsubscribeLeavesOne) {
    event.Subscribe(a.Bound());
    event.Subscribe(a.Bound());
    EXPECT_EQ(SendAndTake(), (Journal{"A", "A"}));

    event.Unsubscribe(a.Bound());
    EXPECT_EQ(event.HandlerCount(), 1u);
    EXPECT_EQ(SendAndTake(), (Journal{"A"}));
}

// The order tells which entry went: A, B, A without its last A gives A, B, while removing the
// first would give B, A.
TEST_F(EventTest, UnsubscribeRemovesTheLastEqualOccurrence) {
    event.Subscribe(a.Bound());
    event.Subscribe(b.Bound());
    event.Subscribe(a.Bound());
    event.Unsubscribe(a.Bound());
    EXPECT_EQ(SendAndTake(), (Journal{"A", "B"}));
}

TEST_F(EventTest, UnsubscribingAnAbsentHandlerChangesNothing) {
    event.Unsubscribe(a.Bound());
    EXPECT_FALSE(event.HasHandlers());

    event.Subscribe(a.Bound());
    event.Unsubscribe(b.Bound());
    // Same target but another function, so it does not match the subscribed handler and A stays.
    event.Unsubscribe(BasicHandler::Bind(&a, &Listener::HandleOther));
    EXPECT_EQ(SendAndTake(), (Journal{"A"}));
}

TEST_F(EventTest, EmptiedEventHoldsNothingAndSendDoesNothing) {
    EXPECT_FALSE(event.HasHandlers());
    EXPECT_TRUE(SendAndTake().empty());

    event.Subscribe(a.Bound());
    event.Subscribe(b.Bound());
    EXPECT_TRUE(event.HasHandlers());
    event.Unsubscribe(a.Bound());
    event.Unsubscribe(b.Bound());
    EXPECT_FALSE(event.HasHandlers());
    EXPECT_EQ(event.HandlerCount(), 0u);
    EXPECT_TRUE(SendAndTake().empty());
}

// Changes its event's subscriptions while a send is running.
class Meddler {
public:
    Meddler(BasicEvent& event, BasicHandler victim, BasicHandler newcomer, std::vector<std::string>& journal)
        : m_event(event), m_victim(victim), m_newcomer(newcomer), m_journal(journal) {}
    // Changes the list in the middle of a send: the victim still waits for its turn and the
    // newcomer is not yet subscribed.
    void Handle() {
        m_journal.push_back("meddler");
        m_event.Unsubscribe(m_victim);
        m_event.Subscribe(m_newcomer);
    }

private:
    BasicEvent& m_event;
    BasicHandler m_victim;
    BasicHandler m_newcomer;
    std::vector<std::string>& m_journal;
};

TEST_F(EventTest, ChangesDuringASendApplyFromTheNextSend) {
    Meddler meddler(event, b.Bound(), c.Bound(), journal);
    const auto meddle = BasicHandler::Bind(&meddler, &Meddler::Handle);
    event.Subscribe(a.Bound());
    event.Subscribe(meddle);
    event.Subscribe(b.Bound());

    // B still runs and C does not, since this send works from the handlers present when it began.
    EXPECT_EQ(SendAndTake(), (Journal{"A", "meddler", "B"}));

    // The list is now A, meddler, C. Taking the meddler out keeps it from subscribing C once more
    // during the next send.
    event.Unsubscribe(meddle);
    EXPECT_EQ(SendAndTake(), (Journal{"A", "C"}));
}

class Thrower {
public:
    void Handle() { throw std::runtime_error("handler failed"); }
    // An int has no what() text, so the log line for it says "unknown exception".
    void HandleWithNonStandardError() { throw 42; }
};

// One broken subscriber must not silence the others: its error is logged with the event's name
// and the send goes on.
TEST_F(EventTest, AThrowingHandlerIsLoggedAndTheHandlersAfterItStillRun) {
    Thrower thrower;
    event.Subscribe(a.Bound());
    event.Subscribe(BasicHandler::Bind(&thrower, &Thrower::Handle));
    event.Subscribe(b.Bound());
    event.Subscribe(BasicHandler::Bind(&thrower, &Thrower::HandleWithNonStandardError));
    event.Subscribe(c.Bound());

    engine::LogCapture log(true);
    EXPECT_NO_THROW(event.Send());
    EXPECT_EQ(journal, (Journal{"A", "B", "C"}));
    const auto lines = log.lines();
    // Stops the test on a wrong count, since the checks below index into lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              (engine::LogLine{engine::LogLevel::Error, "Exception in a handler of TestEvent: handler failed"}));
    EXPECT_EQ(lines[1],
              (engine::LogLine{engine::LogLevel::Error, "Exception in a handler of TestEvent: unknown exception"}));
}

TEST_F(EventTest, WhenTheWorldRethrowsForTestsTheSenderSeesTheHandlersException) {
    Thrower thrower;
    event.Subscribe(BasicHandler::Bind(&thrower, &Thrower::Handle));
    event.Subscribe(a.Bound());
    // The flag belongs to the shared World rather than to this event, so it is switched back
    // below; otherwise it would stay on after this test.
    engine::World::Get().SetRethrowExceptions(true);
    EXPECT_THROW(event.Send(), std::runtime_error);
    engine::World::Get().SetRethrowExceptions(false);
    // The thrower was subscribed first. With rethrowing on, its exception ends the send, so A is
    // never reached.
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTest, HandlerCallsTheTargetsOverride) {
    LoudListener loud("L", journal);
    Listener& asBase = loud;
    event.Subscribe(BasicHandler::Bind(&asBase, &Listener::Handle));
    EXPECT_EQ(SendAndTake(), (Journal{"L!"}));
}

TEST(HandlerEquality, ComparesTargetAndResolvedFunction) {
    std::vector<std::string> journal;
    Listener a("A", journal);
    Listener b("B", journal);
    LoudListener loud("L", journal);
    Listener& loudAsBase = loud;

    EXPECT_EQ(BasicHandler::Bind(&a, &Listener::Handle), BasicHandler::Bind(&a, &Listener::Handle));
    EXPECT_NE(BasicHandler::Bind(&a, &Listener::Handle), BasicHandler::Bind(&b, &Listener::Handle));
    EXPECT_NE(BasicHandler::Bind(&a, &Listener::Handle), BasicHandler::Bind(&a, &Listener::HandleOther));
    // The base's virtual bound on a derived object is the override, the same one the derived
    // class binds itself.
    EXPECT_EQ(BasicHandler::Bind(&loudAsBase, &Listener::Handle), BasicHandler::Bind(&loud, &LoudListener::Handle));
}

// Relies on the equality above: the handler bound through the base and the one bound through the
// derived class resolve to the same override, so either removes the other.
TEST_F(EventTest, OverrideBoundThroughEitherClassUnsubscribesTheOther) {
    LoudListener loud("L", journal);
    Listener& asBase = loud;
    event.Subscribe(BasicHandler::Bind(&asBase, &Listener::Handle));
    event.Unsubscribe(BasicHandler::Bind(&loud, &LoudListener::Handle));
    EXPECT_FALSE(event.HasHandlers());
}

TEST(HandlerBinding, NullTargetOrFunctionIsRejected) {
    // A null with a member pointer type, so Bind can still tell which class it belongs to. The
    // cast on the null target below does the same for the object.
    void (Listener::*none)() = nullptr;
    std::vector<std::string> journal;
    Listener a("A", journal);
    EXPECT_THROW(BasicHandler::Bind(static_cast<Listener*>(nullptr), &Listener::Handle), std::invalid_argument);
    EXPECT_THROW(BasicHandler::Bind(&a, none), std::invalid_argument);
}

class GuardWatcher {
public:
    // Stores a copy of the text, because the string built from the literal in Send is gone by the
    // time the test compares.
    void Handle(int guard, const std::string& why) { seen.emplace_back(guard, why); }
    std::vector<std::pair<int, std::string>> seen;
};

TEST(EventArguments, EveryHandlerGetsTheSendersArgumentsUnchanged) {
    using Attack = PXCore::Handler<int, const std::string&>;
    PXCore::Event<Attack> event{"AttackEvent"};
    GuardWatcher first;
    GuardWatcher second;
    event.Subscribe(Attack::Bind(&first, &GuardWatcher::Handle));
    event.Subscribe(Attack::Bind(&second, &GuardWatcher::Handle));

    event.Send(7, "spotted");

    const std::vector<std::pair<int, std::string>> expected{{7, "spotted"}};
    EXPECT_EQ(first.seen, expected);
    EXPECT_EQ(second.seen, expected);
}

// The count is a plain int. It changes only in Send, which the test calls from one thread after
// the workers have ended.
class Counter {
public:
    void Handle() { ++count; }
    int count = 0;
};

TEST(EventConcurrency, ConcurrentSubscribeAndUnsubscribeLoseNothing) {
    constexpr int THREADS = 8;
    constexpr int PAIRS = 10000;
    BasicEvent event{"TestEvent"};
    // Sized up front and never resized, so the addresses bound into the handlers stay valid.
    std::vector<Counter> counters(THREADS);
    // Subscribed before the threads start and never removed, so it shows whether a concurrent
    // change drops somebody else's entry.
    Counter resident;
    event.Subscribe(BasicHandler::Bind(&resident, &Counter::Handle));

    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t) {
        // Takes t by value, since the loop goes on changing it while the worker runs.
        workers.emplace_back([&event, &counters, t] {
            const auto handler = BasicHandler::Bind(&counters[t], &Counter::Handle);
            for (int i = 0; i < PAIRS; ++i) {
                event.Subscribe(handler);
                event.Unsubscribe(handler);
            }
            // One subscription stays, so a lost subscribe shows as well as a lost unsubscribe.
            event.Subscribe(handler);
        });
    }
    // The workers must have finished before the handlers are counted, or the number would still be
    // moving.
    for (auto& worker : workers) {
        worker.join();
    }

    // One resident and one remaining handler for each of the 8 threads make 9. The send then
    // checks that each of them is present exactly once.
    EXPECT_EQ(event.HandlerCount(), 1u + THREADS);
    event.Send();
    EXPECT_EQ(resident.count, 1);
    for (const Counter& counter : counters) {
        EXPECT_EQ(counter.count, 1);
    }
}

}  // namespace
