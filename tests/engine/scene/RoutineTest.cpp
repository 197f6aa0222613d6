/*
 * Runs coroutines on a component and checks when each one resumes, by the entries it appends to a
 * log or the counter it raises. StartRoutine runs the body up to its first suspension; after that
 * the test drives frames with Step and compares what has been recorded. The later tests cover how
 * routines end: by finishing, by being stopped, or through the deactivation or destruction of the
 * owning object. Routines take their logs and counters by reference, so these have to outlive the
 * last resumption.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

using engine::Routine;
using testing_support::HeadlessTest;

namespace {

class Runner : public engine::Behaviour {};

class RoutineTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runner = Create("runner")->AddComponent<Runner>();
    }
    // Owner of the routines the tests start. It is created anew in SetUp, so no routine is shared
    // between tests.
    Runner* runner = nullptr;
    std::vector<std::string> log;
};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await engine::NextFrame{};
    log.push_back("frame " + std::to_string(engine::Time::frameCount()));
    co_await engine::NextFrame{};
    log.push_back("frame " + std::to_string(engine::Time::frameCount()));
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOneStepPerFrame) {
    Step();  // frame 1
    runner->StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Step();
    Step();
    Step();
    // Started in frame 1, the body resumes in frames 2 and 3 and returns there. The third Step
    // adds nothing, and the finished routine no longer counts as active.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "frame 2", "frame 3"}));
    EXPECT_EQ(engine::RoutineScheduler::Get().activeCount(), 0u);
}

Routine AfterSeconds(std::vector<std::string>& log, float seconds, bool realtime) {
    if (realtime) {
        co_await engine::WaitForSecondsRealtime{seconds};
    } else {
        co_await engine::WaitForSeconds{seconds};
    }
    log.push_back(std::to_string(engine::Time::frameCount()));
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    engine::Time::SetTimeScale(0.5f);
    std::vector<std::string> game, real;
    runner->StartRoutine(AfterSeconds(game, 0.5f, false));
    runner->StartRoutine(AfterSeconds(real, 0.5f, true));
    // A frame lasts 1/60 s, so 30 frames make 0.5 s of real time but only 0.25 s of game time at
    // half scale. The game wait is over after 60 frames.
    Step(30);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(real, (std::vector<std::string>{"30"}));
    Step(30);
    EXPECT_EQ(game, (std::vector<std::string>{"60"}));
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
    Step();
    runner->StartRoutine(AfterSeconds(log, 0.0f, false));
    // Even a wait of zero suspends: nothing is logged inside StartRoutine, and the entry comes
    // from frame 2.
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"2"}));
}

Routine PhysicsWaiter(std::vector<std::string>& log) {
    co_await engine::WaitForFixedUpdate{};
    log.push_back(engine::Time::inFixedTimeStep() ? "in step" : "outside");
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesRightAfterThePhysicsStep) {
    runner->StartRoutine(PhysicsWaiter(log));
    Step();  // 1/60 s: no step is due yet
    EXPECT_TRUE(log.empty());
    // Two frames add up to 1/30 s, enough for a physics step. The entry "in step" shows the
    // routine resumed while fixed time was still in force.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"in step"}));
}

Routine Until(std::vector<std::string>& log, const bool& flag) {
    // The flag stays a reference in the coroutine frame and in the lambda, so each check reads the
    // caller's variable as it is then.
    co_await engine::WaitUntil{[&] { return flag; }};
    log.push_back("done");
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    runner->StartRoutine(Until(log, flag));
    Step(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    // Setting the flag resumes nothing by itself; the condition is looked at again in the next
    // Step.
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await engine::NextFrame{};
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToCompletionFirst) {
    runner->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    Step();
    // The outer routine goes on in the same frame in which the inner one ends, without waiting for
    // another.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

TEST_F(RoutineTest, StopRules) {
    int stopped = 0, disabledOnly = 0, deactivated = 0, all = 0;
    engine::RoutineHandle handle = runner->StartRoutine(Forever(stopped));
    runner->StartRoutine(Forever(disabledOnly));
    Step();
    runner->StopRoutine(handle);
    EXPECT_FALSE(handle.running());
    runner->SetEnabled(false);  // disabling the component alone keeps its routines
    Step(2);
    // Counted once in StartRoutine and once in the first Step, then stopped. The other routine
    // gets those two and two more while its component is disabled, which makes 4.
    EXPECT_EQ(stopped, 2);
    EXPECT_EQ(disabledOnly, 4);

    runner->gameObject().SetActive(false);  // deactivating the object stops them
    Step(2);
    EXPECT_EQ(disabledOnly, 4);

    runner->gameObject().SetActive(true);
    runner->SetEnabled(true);
    runner->StartRoutine(Forever(deactivated));
    runner->StartRoutine(Forever(all));
    runner->StopAllRoutines();
    Step(2);
    // Both counters hold the one tick made inside StartRoutine; StopAllRoutines came before any
    // frame could add a second.
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(all, 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerFreesTheFrames) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto holder = [](std::shared_ptr<int> held) -> Routine {
        for (;;) {
            ++*held;
            co_await engine::NextFrame{};
        }
    };
    // The token moves into the coroutine frame, which becomes its sole owner. The routine loops
    // forever, so the weak pointer can expire only when the frame itself is destroyed.
    runner->StartRoutine(holder(std::move(token)));
    Step();
    EXPECT_FALSE(watch.expired());
    engine::Destroy(&runner->gameObject());
    Step();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(engine::RoutineScheduler::Get().activeCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    runner->gameObject().SetActive(false);
    engine::LogCapture capture(true);
    int ticks = 0;
    EXPECT_FALSE(runner->StartRoutine(Forever(ticks)).running());
    // Refusal comes before the body runs at all: not even the first step has counted.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "inactive"));
}

Routine StopsItself(engine::Behaviour& owner, int& after) {
    co_await engine::NextFrame{};
    owner.gameObject().SetActive(false);
    // The routine is still running when it deactivates its owner, so this line is reached and the
    // count becomes 1. The increment after the next wait is not.
    ++after;  // the frame ends at the next suspension
    co_await engine::NextFrame{};
    ++after;
}

TEST_F(RoutineTest, ARoutineDeactivatingItsOwnObjectEndsAtItsNextSuspension) {
    int after = 0;
    runner->StartRoutine(StopsItself(*runner, after));
    Step(3);
    EXPECT_EQ(after, 1);
}

}  // namespace
