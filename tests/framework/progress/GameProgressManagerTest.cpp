/*
 * Runs the level and stage counters inside a headless engine and compares what the static getters
 * return with the integers stored under LEVEL_KEY and STAGE_KEY. The fixture opens the
 * preferences, brings up the save interface and Bootstrap on one object, and listens to
 * LevelCompleted, so a completed level is recorded together with the values stored at that moment.
 * The preferences are opened before the object is activated and closed only after the engine has
 * been torn down.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/core/save/ProjectSaveDataInterface.h"
#include "framework/core/services/Bootstrap.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "support/HeadlessFixture.h"

using PXCore::Pallix;
using PXGameplay::GameProgressManager;
using testing_support::HeadlessTest;

namespace {

class GameProgressTest : public HeadlessTest {
public:
    // Reads storage from inside the event, so a test can tell whether the new values were stored
    // before the handlers ran; -1 means the key was absent.
    void OnLevelCompleted() {
        ++completions;
        seenLevel = Pallix::GetInt(GameProgressManager::LEVEL_KEY, -1);
        seenStage = Pallix::GetInt(GameProgressManager::STAGE_KEY, -1);
    }

protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::PlayerPrefs::Open(dataDir());
        engine::GameObject* go = Create("Bootstrap");
        // Kept inactive while components are added, so both are present when the object is
        // activated.
        go->SetActive(false);
        go->AddComponent<PXCore::SaveData::ProjectSaveDataInterface>();
        go->AddComponent<PXCore::Bootstrap>();
        go->SetActive(true);
        GameProgressManager::LevelCompleted.Subscribe(
            PXCore::Handler<>::Bind(this, &GameProgressTest::OnLevelCompleted));
    }
    void TearDown() override {
        // The event is static and outlives the fixture, so the handler bound to this object is
        // removed before the object dies.
        GameProgressManager::LevelCompleted.Unsubscribe(
            PXCore::Handler<>::Bind(this, &GameProgressTest::OnLevelCompleted));
        HeadlessTest::TearDown();
        engine::PlayerPrefs::Close();
    }
    GameProgressManager& Progress() { return *GameProgressManager::Instance(); }
    int completions = 0, seenLevel = -1, seenStage = -1;
};

TEST_F(GameProgressTest, FirstLaunchStartsAtZero) {
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 0);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 0);
}

TEST_F(GameProgressTest, CompletingAStageOfAOneStageLevelAdvancesTheLevelAndStoresBothFirst) {
    EXPECT_TRUE(Progress().CompleteStage());
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 1);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(seenLevel, 1) << "handlers already see the stored new level";
    EXPECT_EQ(seenStage, 0);
}

TEST_F(GameProgressTest, StageCountsTowardsTheLevelSize) {
    struct Case {
        int levelSize;
        std::vector<bool> results;
        int level, stage;
    };
    // Size 3 completes on the third stage and resets the stage to 0. Sizes 0 and -2 do not
    // complete a level, so the stage just keeps counting: two calls give stage 2.
    for (const Case& c :
         {Case{3, {false, false, true}, 1, 0}, Case{0, {false, false}, 0, 2}, Case{-2, {false}, 0, 1}}) {
        Progress().OverrideLevel(0);
        Progress().OverrideStage(0);
        std::vector<bool> results;
        for (std::size_t i = 0; i < c.results.size(); ++i) results.push_back(Progress().CompleteStage(c.levelSize));
        EXPECT_EQ(results, c.results) << "level size " << c.levelSize;
        EXPECT_EQ(GameProgressManager::CurrentLevel(), c.level);
        EXPECT_EQ(GameProgressManager::CurrentStage(), c.stage);
        EXPECT_EQ(Pallix::GetInt(GameProgressManager::STAGE_KEY, -1), c.stage);
    }
}

TEST_F(GameProgressTest, FailAndStartChangeNothing) {
    Progress().OverrideLevel(2);
    Progress().FailStage(-1);
    Progress().StartStage();
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 2);
    EXPECT_EQ(GameProgressManager::CurrentStage(), 0);
    // Sending with this fixture's handler gone must not throw. TearDown unsubscribes again, so
    // removing an absent handler has to be tolerated.
    GameProgressManager::LevelCompleted.Unsubscribe(PXCore::Handler<>::Bind(this, &GameProgressTest::OnLevelCompleted));
    EXPECT_NO_THROW(GameProgressManager::SendLevelCompletedEvent());
}

TEST_F(GameProgressTest, AnOverriddenLevelSurvivesARestart) {
    Progress().OverrideLevel(7);
    Pallix::Save();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dataDir());
    // A separate manager loads from the reopened preferences, so the 7 can only come from disk and
    // not from the running instance.
    PXCore::SaveData::SaveDataManager reloaded;
    PXCore::SaveData::ProjectSaveDataInterface project;
    reloaded.Initialise(&project);
    EXPECT_EQ(reloaded.GetInt(GameProgressManager::LEVEL_KEY, {}, 0), 7);
}

}  // namespace
