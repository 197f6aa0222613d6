/*
 * Creates stage assets by menu path and reads them back through the engine's asset loader.
 * CreateStageAsset picks the type and the default file name from the path, writes into the given
 * folder and returns the path of the new file. The asset root points at the same folder, so a test
 * can load by name what it has just written.
 */
#include "framework/gameplay/stages/StageAssetMenu.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/Assets.h"
#include "framework/gameplay/stages/MultiSceneListData.h"
#include "framework/gameplay/stages/SimpleSceneListData.h"
#include "framework/gameplay/stages/StageDifficultyData.h"
#include "support/HeadlessFixture.h"

namespace {

class StageAssetMenuTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Without this the loads below would not look in the folder the assets are written to.
        engine::Assets::SetRoot(dataDir());
    }
};

TEST_F(StageAssetMenuTest, EachMenuPathWritesItsTypeUnderItsDefaultNameAndTheEngineReadsItBack) {
    const auto multi = PXGameplay::CreateStageAsset("Pallix/PXGameplay/SceneHandler/Multi", dataDir());
    const auto simple = PXGameplay::CreateStageAsset("Pallix/PXGameplay/SceneHandler/Simple", dataDir());
    const auto table = PXGameplay::CreateStageAsset("Pallix/PXGameplay/SceneHandler/DiffcultyData", dataDir());

    EXPECT_EQ(multi.filename(), "MultiSceneListData.asset.json");
    EXPECT_EQ(simple.filename(), "SimpleSceneListData.asset.json");
    EXPECT_EQ(table.filename(), "Difficulty Data.asset.json");

    // Assets are loaded by name without the ".asset.json" ending, and a new list starts with no
    // levels.
    EXPECT_TRUE(engine::Assets::Load<PXGameplay::MultiSceneListData>("MultiSceneListData")->levels.empty());
    EXPECT_TRUE(engine::Assets::Load<PXGameplay::SimpleSceneListData>("SimpleSceneListData")->levels.empty());
    // Compared with a default-built table, so the test still holds when the default names change.
    EXPECT_EQ(engine::Assets::Load<PXGameplay::StageDifficultyData>("Difficulty Data")->difficultyList,
              PXGameplay::StageDifficultyData{}.difficultyList);
}

TEST_F(StageAssetMenuTest, AnExistingAssetIsNeverReplaced) {
    const auto first = PXGameplay::CreateStageAsset("Pallix/PXGameplay/SceneHandler/DiffcultyData", dataDir());
    const auto second = PXGameplay::CreateStageAsset("Pallix/PXGameplay/SceneHandler/DiffcultyData", dataDir());

    // The name is taken by the first asset, so the second gets a number before the ending.
    EXPECT_EQ(second.filename(), "Difficulty Data 1.asset.json");
    EXPECT_TRUE(std::filesystem::exists(first));
}

TEST_F(StageAssetMenuTest, UnknownMenuPathsAndMissingFoldersAreRefused) {
    // An unknown path is a wrong argument, while a missing folder is a failure at run time, hence
    // the two exception types.
    EXPECT_THROW(PXGameplay::CreateStageAsset("Pallix/PXGameplay/SceneHandler/Other", dataDir()),
                 std::invalid_argument);
    EXPECT_THROW(PXGameplay::CreateStageAsset("Pallix/PXGameplay/SceneHandler/Simple", dataDir() / "missing"),
                 std::runtime_error);
    // The folder must not be created on the way to the error.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "missing"));
}

}  // namespace
