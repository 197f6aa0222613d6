/*
 * Checks the life of a SingletonComponent: creation on first access, replacement after a loss,
 * adoption of an instance placed in a scene, removal of duplicates, and no creation after quit.
 * The counter in Service shows how often Init ran. Both the counter and the singleton's own
 * statics outlive a test, so tests that share a service type must expect values that hold in any
 * order. The quit test runs its body in a child process and reports through the exit code.
 */
#include "framework/core/singleton/SingletonComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "framework/core/singleton/RoutineRunner.h"
#include "support/HeadlessFixture.h"

namespace singleton_test {

// Each test uses its own service type, since the statics exist once per type and per process.
template <int Tag>
class Service : public PXCore::SingletonComponent<Service<Tag>> {
public:
    // Each Tag gets its own counter. It is not reset between tests.
    static inline int initCalls = 0;
    void Init() override { ++initCalls; }
};

using CreatedService = Service<1>;
using ReplacedService = Service<2>;
using NeverUsedService = Service<3>;
using PlacedService = Service<4>;

}  // namespace singleton_test

// The ServiceHolder scene creates this component from content rather than through AddComponent, so
// the type must be registered under a name.
ENGINE_REGISTER_COMPONENT(singleton_test::PlacedService, "PlacedService");

namespace {

using namespace singleton_test;

class SingletonComponentTest : public testing_support::HeadlessTest {};

TEST_F(SingletonComponentTest, FirstAccessWithoutAnyInstanceCreatesOneNamedAfterTheTypeAndInitialisesItOnce) {
    // Comparing with a count taken beforehand keeps the test independent of objects the fixture
    // already made.
    const std::size_t before = engine::World::Get().liveObjectCount();

    CreatedService* first = CreatedService::Instance();

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "singleton_test::Service<1>");
    EXPECT_TRUE(CreatedService::isTemporaryInstance);
    EXPECT_EQ(CreatedService::initCalls, 1);
    EXPECT_EQ(engine::World::Get().liveObjectCount(), before + 1);
    EXPECT_TRUE(first->gameObject().scene()->isPersistent());

    Step(3);
    EXPECT_EQ(CreatedService::Instance(), first);
    // The typed accessor returns the same instance seen as a base type, and creates nothing.
    EXPECT_EQ(CreatedService::GetTypedInstance<PXCore::Utils::BaseBehaviour>(), first);
    EXPECT_EQ(CreatedService::initCalls, 1);
    EXPECT_EQ(engine::World::Get().liveObjectCount(), before + 1);
}

TEST_F(SingletonComponentTest, ALostInstanceIsReplacedButNotInitialisedAgain) {
    CreatedService* first = CreatedService::Instance();
    // The object must be gone before the next access, with no frame in between.
    engine::DestroyImmediate(&first->gameObject());

    CreatedService* replacement = CreatedService::Instance();

    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<CreatedService>().size(), 1u);
    // That Init has run is remembered for the type, not the instance, so the replacement leaves
    // the counter at 1.
    EXPECT_EQ(CreatedService::initCalls, 1);
}

TEST_F(SingletonComponentTest, AnInstancePlacedInASceneIsFoundInitialisedAtCreationAndSurvivesSceneLoads) {
    UseTestAssets("stages");
    LoadScene("ServiceHolder");
    EXPECT_EQ(PlacedService::initCalls, 1);  // at creation, before any access

    PlacedService* placed = engine::FindObjectOfType<PlacedService>();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(PlacedService::Instance(), placed);
    // The instance was adopted from the scene, not made on demand.
    EXPECT_FALSE(PlacedService::isTemporaryInstance);

    LoadScene("PartA");  // replaces every open scene
    EXPECT_EQ(PlacedService::Instance(), placed);
    EXPECT_EQ(PlacedService::initCalls, 1);
}

TEST_F(SingletonComponentTest, ASecondInstanceRemovesItselfAtCreationAndKeepsItsObject) {
    UseTestAssets("stages");
    LoadScene("ServiceHolder");
    PlacedService* first = PlacedService::Instance();

    // Additive loading keeps the first scene open, so a second PlacedService is created while the
    // first is still alive.
    engine::SceneManager::LoadScene("ServiceHolder", engine::LoadSceneMode::Additive);
    Step();

    EXPECT_EQ(PlacedService::Instance(), first);
    EXPECT_EQ(PlacedService::initCalls, 1);
    const auto all = engine::FindObjectsOfType<PlacedService>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front(), first);
    // The newest scene is last in the list. Its Holder object must remain, because a duplicate
    // removes only its component.
    engine::Scene* second = engine::SceneManager::loadedScenes().back();
    ASSERT_EQ(second->rootCount(), 1u);
    EXPECT_EQ(second->rootObjects().front()->name(), "Holder");
}

TEST_F(SingletonComponentTest, ADuplicateAddedInCodeLeavesTheInstanceInPlace) {
    ReplacedService* first = ReplacedService::Instance();
    engine::GameObject* other = Create("Other");

    ReplacedService* duplicate = other->AddComponent<ReplacedService>();

    // The duplicate is disabled before AddComponent returns, but the pointer stays usable until
    // the next frame removes the component.
    EXPECT_FALSE(duplicate->enabled());
    EXPECT_EQ(ReplacedService::Instance(), first);
    Step();
    EXPECT_EQ(other->GetComponent<ReplacedService>(), nullptr);
    EXPECT_EQ(ReplacedService::initCalls, 1);
}

TEST_F(SingletonComponentTest, RoutineRunnerRunsAndStopsRoutines) {
    int steps = 0;
    // The count is passed as a parameter because a coroutine does not keep a lambda's captures
    // alive. The referenced variable must outlive the routine.
    auto counter = [](int& count) -> engine::Routine {
        for (;;) {
            ++count;
            co_await engine::NextFrame{};
        }
    };
    PXCore::RoutineRunner* runner = PXCore::RoutineRunner::Instance();
    ASSERT_NE(runner, nullptr);

    const engine::RoutineHandle handle = runner->Run(counter(steps));
    EXPECT_EQ(steps, 1);  // the first step runs inside Run
    Step(2);
    // One step inside Run plus one for each of the two frames.
    EXPECT_EQ(steps, 3);

    runner->Stop(handle);
    Step(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(handle.running());
}

TEST_F(SingletonComponentTest, AfterTheQuitNotificationNothingIsCreatedButTheLiveInstanceRemains) {
    // The quit flag is process-wide, so the quit happens in a fresh process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto quitBehavesAsExpected = [this] {
        PXCore::RoutineRunner* runner = PXCore::RoutineRunner::Instance();
        Step();  // started behaviours receive the quit notification
        // Counted after the runner exists, so only objects made during quit would change the
        // number.
        const std::size_t before = engine::World::Get().liveObjectCount();

        engine::PlayerLoop::Quit();

        bool ok = true;
        // A failed gtest expectation in the child process would not reach the parent, so results
        // are gathered in a flag and the reasons go to stderr.
        const auto check = [&ok](bool holds, const char* what) {
            if (!holds) std::cerr << what << "\n";
            ok = ok && holds;
        };
        check(NeverUsedService::Instance() == nullptr, "a never-used service was created during quit");
        check(NeverUsedService::initCalls == 0, "a never-used service was initialised during quit");
        check(engine::World::Get().liveObjectCount() == before, "objects were created during quit");
        check(PXCore::RoutineRunner::Instance() == runner, "the live instance was not returned");
        // With the live instance gone, the next access has to return null instead of making a new
        // one.
        engine::DestroyImmediate(&runner->gameObject());
        check(PXCore::RoutineRunner::Instance() == nullptr, "a lost instance was replaced during quit");
        return ok;
    };
    EXPECT_EXIT(std::exit(quitBehavesAsExpected() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
