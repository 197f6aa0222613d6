/*
 * Covers the data that decides which level a stage gets: the simple list, the looping index rule,
 * scene references, the difficulty table and the asset files they load from. Most tests build
 * their data in memory and need no engine setup; the asset test alone uses the headless fixture.
 * GetScene and LoopedLevelIndex are held to the same rule, so simple and multi lists loop alike.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "framework/gameplay/stages/LoopedLevelIndex.h"
#include "framework/gameplay/stages/MultiSceneListData.h"
#include "framework/gameplay/stages/SimpleSceneListData.h"
#include "framework/gameplay/stages/StageDifficultyData.h"
#include "support/HeadlessFixture.h"

namespace {

using PXGameplay::LoopedLevelIndex;

// Each entry's name ends in its own index, so a returned name shows directly which index was
// picked.
PXGameplay::SimpleSceneListData TenLevels() {
    PXGameplay::SimpleSceneListData list;
    for (int i = 0; i < 10; ++i) list.levels.emplace_back("Level" + std::to_string(i));
    return list;
}

// One row of the loop table: the stage and buffer passed in, and the index of the level expected
// back.
struct LoopCase {
    int stage;
    int buffer;
    int level;
};

TEST(SimpleSceneListDataTest, StagesPastTheListCycleThroughTheLastBufferLevels) {
    const auto list = TenLevels();
    const std::vector<LoopCase> cases{
        {0, 3, 0},  {9, 3, 9},   {10, 3, 7},  {11, 3, 8},  {12, 3, 9},
        {13, 3, 7}, {10, 10, 0}, {19, 10, 9}, {20, 10, 0},  // the whole list repeats
        {10, 1, 9}, {500, 1, 9},                            // the last level repeats
    };
    // For stage 13 and buffer 3 the index is 10 - 3 + (13 - 10) % 3 = 7. With buffer 10 the loop
    // starts at 0, and with buffer 1 the remainder is always 0, which leaves index 9.
    for (const auto& c : cases) {
        EXPECT_EQ(list.GetScene(c.stage, c.buffer).GetName(), "Level" + std::to_string(c.level))
            << "stage " << c.stage << ", buffer " << c.buffer;
    }
}

TEST(SimpleSceneListDataTest, NoEntryFitsAnIndexErrorNamesTheStage) {
    const auto list = TenLevels();
    // Each pair breaks one rule: a buffer of 0 leaves nothing to repeat, 11 is longer than the ten
    // levels, -2 is negative, and stage -1 lies before the list.
    const std::vector<std::pair<int, int>> badStageAndBuffer{{10, 0}, {10, 11}, {10, -2}, {-1, 3}};
    for (const auto& [stage, buffer] : badStageAndBuffer) {
        try {
            list.GetScene(stage, buffer);
            ADD_FAILURE() << "stage " << stage << ", buffer " << buffer << " gave an entry";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(stage)), std::string::npos) << e.what();
        }
    }
    // An empty list has no level to repeat, so even stage 0 with a positive buffer fails.
    EXPECT_THROW(PXGameplay::SimpleSceneListData{}.GetScene(0, 1), std::out_of_range);
    EXPECT_EQ(list.GetScene(3, 0).GetName(), "Level3");  // inside the list the buffer does not matter
}

TEST(LoopedLevelIndexTest, MatchesTheListRuleForMultiLists) {
    // The arguments are stage, level count and buffer: 5 - 2 + (5 - 5) % 2 = 3.
    EXPECT_EQ(LoopedLevelIndex(5, 5, 2), 3);
    EXPECT_EQ(LoopedLevelIndex(6, 5, 2), 4);
    EXPECT_EQ(LoopedLevelIndex(7, 5, 2), 3);
    EXPECT_EQ(LoopedLevelIndex(4, 4, 4), 0);
    // The largest int must pass through without overflow. 2147483642 is even, so the result is 3.
    EXPECT_EQ(LoopedLevelIndex(2147483647, 5, 2), 3 + (2147483647 - 5) % 2);
}

TEST(SceneReferenceTest, AnEmptyNameNamesNoScene) {
    // A default reference and one built from an empty name count as the same thing: no scene.
    EXPECT_FALSE(SceneReference().Exists());
    EXPECT_FALSE(SceneReference("").Exists());
    EXPECT_TRUE(SceneReference("PartA").Exists());
    EXPECT_EQ(SceneReference("PartA").GetName(), "PartA");
}

TEST(StageDifficultyDataTest, ANewTableListsTheFiveDefaultTierNames) {
    const PXGameplay::StageDifficultyData table;
    EXPECT_EQ(table.difficultyList, (std::vector<std::string>{"Easy", "Easy medium", "Medium", "Medium Hard", "Hard"}));
    EXPECT_TRUE(table.levels.empty());
}

class StageListAssetTest : public testing_support::HeadlessTest {};

TEST_F(StageListAssetTest, ListsLoadFromTheirAssetFiles) {
    UseTestAssets("stages");
    const auto multi = engine::Assets::Load<PXGameplay::MultiSceneListData>("Lists/MultiLevels");
    ASSERT_EQ(multi->levels.size(), 3u);
    ASSERT_EQ(multi->levels[0].scenes.size(), 3u);
    EXPECT_EQ(multi->levels[0].scenes[2].GetName(), "PartC");

    const auto rows = engine::Assets::Load<PXGameplay::StageDifficultyData>("Lists/Rows");
    ASSERT_EQ(rows->levels.size(), 3u);
    // The difficulties are tier indices and keep the order and the repeats of the file.
    EXPECT_EQ(rows->levels[2].difficulties, (std::vector<std::int32_t>{1, 1, 0}));
    EXPECT_EQ(rows->difficultyList.size(), 5u);  // the file leaves the names at their defaults

    const auto simple = engine::Assets::Load<PXGameplay::SimpleSceneListData>("Lists/FiveLevels");
    // Five levels and buffer 2: 5 - 2 + (6 - 5) % 2 = 4, the same rule on a list read from a file.
    EXPECT_EQ(simple->GetScene(6, 2).GetName(), "Level4");
}

}  // namespace
