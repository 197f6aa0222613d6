/*
 * Drives the stage loader through small loader scenes and checks which scenes it opens, where
 * their roots stand and what it records per stage index. A request only queues work: scenes open,
 * close and report through their callbacks on the next frame, so checks of open scenes come after
 * a Step(). The tests pass true for the reset argument when they need the chain of roots to begin
 * at the origin. Tables of stages go through LoadAndList, which unloads each stage again, so one
 * case does not see the scenes of the case before it.
 */
#include "framework/gameplay/stages/SceneHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "framework/gameplay/stages/SceneRoot.h"
#include "framework/stages/StageFixture.h"

namespace {

using PXGameplay::SceneHandler;
using PXGameplay::SceneRoot;
using Names = std::vector<std::string>;

class SceneHandlerTest : public stages_test::StageTest {};

TEST_F(SceneHandlerTest, MultiSceneStageLoadsStartPartsWithInBetweensAndFinalThenReportsAFrameLater) {
    SceneHandler& loader = OpenLoader("LoaderMulti");
    int loaded = 0;

    loader.LoadStage(
        0, [&] { ++loaded; }, true);
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(StageScenes().empty());  // scenes arrive on the next frame
    Step();

    EXPECT_EQ(loaded, 1);
    // Three parts have two gaps, and each gap gets a "Between"; with the start and the final scene
    // that makes 3 + 2 + 2 = 7. GetScenarioSize counts the three parts alone, while the root list
    // holds all seven.
    EXPECT_EQ(StageScenes(), (Names{"StageStart", "PartA", "Between", "PartB", "Between", "PartC", "StageFinal"}));
    EXPECT_EQ(loader.GetScenarioSize(0), 3);
    EXPECT_EQ(loader.GetAllRootsForStage(0).size(), 7u);
    // Further frames must not fire the callback a second time.
    Step(3);
    EXPECT_EQ(loaded, 1);
}

TEST_F(SceneHandlerTest, SimpleListRepeatsItsLastBufferEntriesPastTheEnd) {
    OpenLoader("LoaderSimple");  // five levels, buffer 2
    const std::vector<std::pair<int, std::string>> cases{{0, "Level0"}, {4, "Level4"}, {5, "Level3"},
                                                         {6, "Level4"}, {7, "Level3"}, {1001, "Level3"}};
    // Past the end the index is count - buffer + (stage - count) % buffer. Stage 6 gives 5 - 2 + 1
    // % 2 = 4, and stage 1001 gives 3 + 996 % 2 = 3.
    for (const auto& [stage, level] : cases) {
        EXPECT_EQ(LoadAndList(stage), Names{level}) << "stage " << stage;
        // A stage from the simple list opens one scene but records a scenario size of 0.
        EXPECT_EQ(handler->GetScenarioSize(stage), 0) << "stage " << stage;
    }
}

TEST_F(SceneHandlerTest, InitialisationLowersTheBufferToTheListLength) {
    // Init runs once per process, so the check runs in a fresh process of its own even when the
    // whole binary runs in one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With the buffer lowered from 10 to 4 the whole list repeats: stage 5 gives 4 - 4 + (5 - 4) %
    // 4 = 1, and stage 8 wraps round to 0 again. Stage 3 still lies inside the list and shows that
    // the lowering leaves it alone.
    const auto lowered = [this] {
        OpenLoader("LoaderSimpleClamp");  // four levels, buffer 10
        const std::vector<std::pair<int, std::string>> cases{{3, "Level3"},
                                                             {4, "Level0"},
                                                             {5, "Level1"},
                                                             {8, "Level0"}};
        bool allMatch = true;
        for (const auto& [stage, level] : cases) {
            // A failed expectation in the child process would not reach the parent, so mismatches
            // go to stderr and into the returned flag instead.
            const Names loaded = LoadAndList(stage);
            if (loaded != Names{level}) {
                std::cerr << "stage " << stage << " loaded " << (loaded.empty() ? "nothing" : loaded.front())
                          << " instead of " << level << "\n";
                allMatch = false;
            }
        }
        return allMatch;
    };
    // The exit code is the only result the parent judges: 0 when every case matched, 1 otherwise.
    EXPECT_EXIT(std::exit(lowered() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(SceneHandlerTest, MultiListRepeatsItsLastBufferLevelsPastTheEnd) {
    OpenLoader("LoaderMulti");  // levels [A B C], [B], [C]; buffer 2
    const std::vector<std::pair<int, std::string>> cases{{1, "PartB"},
                                                         {2, "PartC"},
                                                         {3, "PartB"},
                                                         {4, "PartC"},
                                                         {5, "PartB"}};
    // The looping picks a whole level, not a single scene. Stage 3 gives 3 - 2 + 0 % 2 = 1, so
    // level [B] is loaded; stage 4 gives index 2, so [C]. Each of these levels has one part and
    // therefore no "Between".
    for (const auto& [stage, part] : cases) {
        EXPECT_EQ(LoadAndList(stage), (Names{"StageStart", part, "StageFinal"})) << "stage " << stage;
        EXPECT_EQ(handler->GetScenarioSize(stage), 1) << "stage " << stage;
    }
}

TEST_F(SceneHandlerTest, EachRootStartsWhereThePreviousEndedPlusTheOffset) {
    SceneHandler& loader = OpenLoader("LoaderMulti");  // offset (0, 0, 1); every part runs 10 along +z
    loader.LoadStage(0, {}, true);
    Step();

    const auto& roots = loader.GetAllRootsForStage(0);
    ASSERT_EQ(roots.size(), 7u);
    const engine::Vector3 offset(0, 0, 1);
    // The offset is applied before the first root too, so the chain starts at z 1 and not at 0.
    engine::Vector3 expectedStart = offset;  // the chain restarted at the origin
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const SceneRoot* root = roots[i].Get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->transform().position() + root->StartPoint(), expectedStart) << "root " << i;
        // A part that starts at z 1 and is 10 long ends at z 11, so the next one must start at z
        // 12. The expected value is built from each root's own end, which makes any gap or overlap
        // show at the root that caused it.
        expectedStart = root->transform().position() + root->EndPoint() + offset;
    }
    // The first root starts at z 1 and its start point lies 5 behind its position, hence z 6.
    EXPECT_EQ(roots.front()->transform().position(), engine::Vector3(0, 0, 6));
    EXPECT_EQ(loader.PositionForNextRoot(), expectedStart);

    // Without a reset the next stage continues the chain.
    loader.LoadStage(1, {}, false);
    // Checked before the frame step: the start of the stage is recorded by the request itself,
    // before any root of it is placed.
    EXPECT_EQ(loader.LastStageStartlPosition(), expectedStart);
    Step();
    const SceneRoot* next = loader.GetAllRootsForStage(1).front().Get();
    // The chaining point already contains the offset after the last root, and a new stage adds one
    // more. The gap between two stages is therefore two offsets, here 2 along z.
    EXPECT_EQ(next->transform().position() + next->StartPoint(), expectedStart + offset);
}

TEST_F(SceneHandlerTest, DifficultyScaleDrawsOneSceneFromEachTierOfTheRowAndRepeatsForTheSameStage) {
    OpenLoader("LoaderScale");  // tiers [T0a T0b T0c], [T1a T1b]; rows [0], [0 1], [1 1 0]
    const std::set<std::string> tier0{"T0a", "T0b", "T0c"};
    const std::set<std::string> tier1{"T1a", "T1b"};

    EXPECT_EQ(LoadAndList(0), (Names{"StageStart", "PartA", "StageFinal"}));  // inside the override list

    // Stage 1 uses row [0 1]: one scene from tier 0, then one from tier 1, between start and
    // final, so four in all. The order of the tiers in the row is the order of the scenes.
    const Names first = LoadAndList(1);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first.front(), "StageStart");
    EXPECT_TRUE(tier0.contains(first[1])) << first[1];
    EXPECT_TRUE(tier1.contains(first[2])) << first[2];
    EXPECT_EQ(first.back(), "StageFinal");
    // Stages drawn from a difficulty row record a scenario size of 0, although two scenes were
    // drawn here.
    EXPECT_EQ(handler->GetScenarioSize(1), 0);

    // Reseeding and advancing the shared generator between two loads must not change the draw; a
    // stage has to look the same each time it is loaded.
    engine::Random::InitState(4242);
    engine::Random::Range(0, 100);
    EXPECT_EQ(LoadAndList(1), first);

    // Past the last row the last row applies.
    const Names late = LoadAndList(9);
    ASSERT_EQ(late.size(), 5u);
    // Row [1 1 0] names tier 1 twice, so two scenes come from it before the one from tier 0. That
    // is 3 + 2 = 5 scenes with start and final.
    EXPECT_TRUE(tier1.contains(late[1]) && tier1.contains(late[2]) && tier0.contains(late[3]));
    EXPECT_EQ(LoadAndList(2).size(), 5u);
}

TEST_F(SceneHandlerTest, DifficultyAutoScaleDrawsOneSceneOfTierZeroButNeverItsLast) {
    OpenLoader("LoaderAutoscale");  // tier 0 holds T0a, T0b, T0c
    std::set<std::string> drawn;
    // A single draw could miss a forbidden scene by luck, so forty stages are drawn and their
    // middle scenes collected in a set.
    for (int stage = 1; stage <= 40; ++stage) {
        const Names scenes = LoadAndList(stage);
        ASSERT_EQ(scenes.size(), 3u) << "stage " << stage;
        EXPECT_EQ(scenes.front(), "StageStart");
        EXPECT_EQ(scenes.back(), "StageFinal");
        drawn.insert(scenes[1]);
        EXPECT_EQ(handler->GetScenarioSize(stage), 1);
    }
    // Exact equality checks both sides: T0a and T0b each turn up at least once, and T0c, the last
    // of the tier, does not.
    EXPECT_EQ(drawn, (std::set<std::string>{"T0a", "T0b"}));
    // Loading one stage twice must give the same draw.
    EXPECT_EQ(LoadAndList(7), LoadAndList(7));
}

// Leaving out the last scene would leave a tier of one with nothing to draw, so this tier has to
// give its only scene on every stage.
TEST_F(SceneHandlerTest, DifficultyAutoScaleTakesTheOnlySceneOfASingleSceneTier) {
    OpenLoader("LoaderAutoscaleSolo");
    for (int stage = 1; stage <= 3; ++stage) {
        EXPECT_EQ(LoadAndList(stage), (Names{"StageStart", "Solo", "StageFinal"})) << "stage " << stage;
    }
}

TEST_F(SceneHandlerTest, UnloadThenImmediateReloadOfTheSameStageKeepsTheNewRecords) {
    SceneHandler& loader = OpenLoader("LoaderMulti");
    loader.LoadStage(0, {}, true);
    Step();
    // This must be a copy, not a reference, because unloading drops the loader's own list. The
    // copied handles then tell whether the old objects are gone.
    const std::vector<engine::Ref<SceneRoot>> oldRoots = loader.GetAllRootsForStage(0);

    // There is no Step() between these two calls, so the old scenes are still waiting to close
    // when the same index is filled again. Cleaning up the first load must not wipe the records of
    // the second.
    loader.UnloadStage(0);
    loader.LoadStage(0, {}, true);
    Step();

    for (const auto& old : oldRoots) EXPECT_FALSE(old) << "a root of the unloaded stage survived";
    const auto& roots = loader.GetAllRootsForStage(0);
    ASSERT_EQ(roots.size(), 7u);
    for (const auto& root : roots) EXPECT_TRUE(root);
    EXPECT_EQ(StageScenes().size(), 7u);

    // The new names were recorded too: unloading the stage now releases every scene.
    loader.UnloadStage(0);
    Step();
    EXPECT_TRUE(StageScenes().empty());
}

TEST_F(SceneHandlerTest, UnloadAllReleasesEveryStageAndReportsAFrameLater) {
    SceneHandler& loader = OpenLoader("LoaderMulti");
    // Taken after the loader scene is open, so its own objects belong to the baseline and only
    // what the stages leave behind can change the count.
    const std::size_t baseline = engine::World::Get().liveObjectCount();
    loader.LoadStage(0, {}, true);
    Step();
    loader.LoadSceneByName(5, "PartA");
    Step();
    // Seven scenes of stage 0 plus the single scene filed under index 5.
    ASSERT_EQ(StageScenes().size(), 8u);
    int unloaded = 0;

    loader.UnloadAll([&] { ++unloaded; });

    EXPECT_EQ(unloaded, 0);
    // The root records go at once, while the scenes and the callback take until the next frame.
    EXPECT_THROW(loader.GetAllRootsForStage(0), std::out_of_range);
    EXPECT_THROW(loader.GetAllRootsForStage(5), std::out_of_range);
    Step();
    EXPECT_EQ(unloaded, 1);
    EXPECT_TRUE(StageScenes().empty());
    EXPECT_EQ(engine::World::Get().liveObjectCount(), baseline);
    EXPECT_EQ(loader.GetScenarioSize(0), 3);  // sizes are kept
}

TEST_F(SceneHandlerTest, LoadSceneByNameFilesOneSceneUnderTheGivenIndexWithoutStartFinalOrOffset) {
    SceneHandler& loader = OpenLoader("LoaderMulti");
    int loaded = 0;

    loader.LoadSceneByName(
        5, "PartB", [&] { ++loaded; }, true);
    Step();

    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(StageScenes(), Names{"PartB"});
    ASSERT_EQ(loader.GetAllRootsForStage(5).size(), 1u);
    const SceneRoot* root = loader.GetAllRootsForStage(5).front().Get();
    // LoadSceneByName adds no offset, so the start point lies on the origin itself and not at z 1
    // as it does for a stage.
    EXPECT_EQ(root->transform().position() + root->StartPoint(), engine::Vector3(0, 0, 0));
    // Loading by name files roots under the index but no scenario size, so the size lookup fails
    // while the root lookup works.
    EXPECT_THROW(loader.GetScenarioSize(5), std::out_of_range);

    // keepSamePos puts the next scene where the latest stage began.
    loader.LoadSceneByName(6, "PartC", {}, false, true);
    Step();
    const SceneRoot* again = loader.GetAllRootsForStage(6).front().Get();
    // PartC overlaps PartB on purpose: both start at the origin, although no reset was asked for
    // and PartB's end would be the next place in the chain.
    EXPECT_EQ(again->transform().position() + again->StartPoint(), engine::Vector3(0, 0, 0));
}

TEST_F(SceneHandlerTest, LookupsAndUnloadsOfUnknownStagesFailCleanly) {
    SceneHandler& loader = OpenLoader("LoaderMulti");
    try {
        loader.GetAllRootsForStage(42);
        ADD_FAILURE() << "expected a lookup error";
    } catch (const std::out_of_range& e) {
        // The message must contain the index that was asked for, so a failed lookup can be traced
        // to its stage.
        EXPECT_NE(std::string(e.what()).find("42"), std::string::npos) << e.what();
    }
    try {
        loader.GetScenarioSize(43);
        ADD_FAILURE() << "expected a lookup error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("43"), std::string::npos) << e.what();
    }

    loader.LoadStage(0, {}, true);
    Step();
    int called = 0;
    // Unloading an unknown index is not an error. The callback still comes a frame later, so a
    // caller waiting for it does not hang.
    loader.UnloadStage(42, [&] { ++called; });
    EXPECT_EQ(called, 0);
    Step();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(StageScenes().size(), 7u);  // the loaded stage is untouched
    EXPECT_EQ(loader.GetAllRootsForStage(0).size(), 7u);
}

TEST_F(SceneHandlerTest, AMissingListIsReportedByName) {
    SceneHandler& loader = OpenLoader("LoaderStraight");  // multi rule without any list
    try {
        // The error is thrown by the call itself, not on the next frame, and names the field that
        // was left unset.
        loader.LoadStage(0);
        ADD_FAILURE() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("m_multiOverrideList"), std::string::npos) << e.what();
    }
}

}  // namespace
