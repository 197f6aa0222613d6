/*
 * Boots the core services headlessly and checks them through the Pallix facade: stored values,
 * saving on pause and quit, a single surviving bootstrap, play counting, advertising callbacks and
 * pointer input. Tests call Boot first, except the one that expects the facade to throw without
 * it. The preferences store is opened on the fixture's data directory for each test, and PrefsText
 * reads its file directly, so a test can tell what reached the disk from what is only in memory.
 */
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "framework/core/input/PXInputController.h"
#include "framework/core/save/ProjectSaveDataInterface.h"
#include "framework/core/services/Bootstrap.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/services/UseStatsManager.h"
#include "framework/core/ui/CoreEvents.h"
#include "framework/core/ui/PopUpBase.h"
#include "support/HeadlessFixture.h"

using PXCore::Pallix;
using testing_support::HeadlessTest;

namespace {

// The test object carrying this component is named "popup", so a match on "StoppingPopup" cannot
// come from the object's name.
class StoppingPopup : public PXCore::UI::PopUpBase {};
ENGINE_REGISTER_COMPONENT(StoppingPopup, "StoppingPopup");

class ServicesTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::PlayerPrefs::Open(dataDir());
    }
    void TearDown() override {
        // The base fixture is torn down while the store is still open; the store closes last.
        HeadlessTest::TearDown();
        engine::PlayerPrefs::Close();
    }
    PXCore::Bootstrap* Boot() {
        // The project configuration sits beside the bootstrap, as in the main scene.
        engine::GameObject* go = Create("Bootstrap");
        // Both components are added while the object is inactive, so activating it starts the
        // bootstrap with its configuration already beside it.
        go->SetActive(false);
        auto* project = go->AddComponent<PXCore::SaveData::ProjectSaveDataInterface>();
        auto* boot = go->AddComponent<PXCore::Bootstrap>();
        (void)project;
        go->SetActive(true);
        return boot;
    }
    // A missing file gives empty text, so a search for a bucket simply finds nothing before the
    // first save.
    std::string PrefsText() {
        std::ifstream in(dataDir() / "prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ServicesTest, TheFacadeBeforeTheBootstrapIsAProgrammingError) {
    EXPECT_THROW(Pallix::GetInt("progress_manager_level", 0), std::logic_error);
}

TEST_F(ServicesTest, BootstrapMakesTheStoreWithTheProjectBucketsAndTheFacadeForwardsToIt) {
    Boot();
    auto* store = Pallix::Core().saveDataManager();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetBuckets().size(), 7u) << "five framework buckets and the project's two";
    EXPECT_EQ(Pallix::GetInt("progress_manager_level", 5), 5);
    Pallix::SetInt("progress_manager_level", 3);
    EXPECT_EQ(Pallix::GetInt("progress_manager_level", 5), 3);
    // With no stored value the count starts from zero and the default step is one, giving 1; a
    // step of 4 then gives 5. The third argument separates "arena" from other entries under the
    // same key.
    EXPECT_EQ(Pallix::IncrementAndSetInt("best_score", "arena"), 1);
    EXPECT_EQ(Pallix::IncrementAndSetInt("best_score", "arena", 4), 5);
    // One below the maximum plus 4 would overflow, and the result must be the maximum itself. The
    // negative step below checks the lower end in the same way.
    Pallix::SetInt("best_score", std::numeric_limits<std::int32_t>::max() - 1, "arena");
    EXPECT_EQ(Pallix::IncrementAndSetInt("best_score", "arena", 4), std::numeric_limits<std::int32_t>::max())
        << "a count past the 32-bit range stops at its end";
    Pallix::SetInt("best_score", std::numeric_limits<std::int32_t>::min() + 1, "arena");
    EXPECT_EQ(Pallix::IncrementAndSetInt("best_score", "arena", -4), std::numeric_limits<std::int32_t>::min());
    Pallix::SetList<std::string>("unlocked_items", {"hat", "scarf"});
    EXPECT_EQ(Pallix::GetList<std::string>("unlocked_items"), (std::vector<std::string>{"hat", "scarf"}));
    // Keys must belong to a bucket: an unknown one throws instead of being stored silently.
    EXPECT_THROW(Pallix::SetInt("no_such_key", 1), std::exception);
    Pallix::Save();
    EXPECT_NE(PrefsText().find("BUCKET_GAMEPLAYSUBMODULE"), std::string::npos);
}

TEST_F(ServicesTest, PauseAndQuitSaveTheStoreButResumeDoesNot) {
    Boot();
    Step();
    Pallix::SetInt("progress_manager_level", 4);
    // Resuming comes first, while the file still lacks the bucket; after a pause has saved, this
    // check could no longer tell whether resuming writes.
    engine::PlayerLoop::Pause(false);
    EXPECT_EQ(PrefsText().find("BUCKET_GAMEPLAYSUBMODULE"), std::string::npos);
    engine::PlayerLoop::Pause(true);
    EXPECT_NE(PrefsText().find("BUCKET_GAMEPLAYSUBMODULE"), std::string::npos);

    Pallix::SetBool("MUSIC_ENABLED", false);
    engine::PlayerLoop::Quit();
    // Closing and opening again drops the values in memory, so the "Audio" bucket can only come
    // from what quitting wrote.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dataDir());
    EXPECT_NE(engine::PlayerPrefs::GetString("Audio"), "");
}

TEST_F(ServicesTest, ASecondBootstrapRemovesItselfAndTheFirstSurvivesSceneLoads) {
    PXCore::Bootstrap* first = Boot();
    PXCore::Bootstrap* second = Boot();
    // The Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // step gives the removal time to happen.
    engine::Ref<engine::GameObject> secondObject(&second->gameObject());
    Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(PXCore::Bootstrap::Instance(), first);
    EXPECT_TRUE(first->gameObject().scene()->isPersistent());
}

TEST_F(ServicesTest, RecordNewPlayCountsThePlayAndNotifies) {
    Boot();
    struct Listener {
        int heard = 0;
        void OnNewPlay() { ++heard; }
    } listener;
    // The handler is kept so that the same one can be unsubscribed. NewPlay is static and outlives
    // the test, while the listener is a local that would be left dangling.
    const auto handler = PXCore::Handler<>::Bind(&listener, &Listener::OnNewPlay);
    PXCore::UseStatsManager::NewPlay.Subscribe(handler);
    Pallix::RecordNewPlay();
    Pallix::RecordNewPlay();
    PXCore::UseStatsManager::NewPlay.Unsubscribe(handler);
    EXPECT_EQ(listener.heard, 2);
    EXPECT_EQ(Pallix::GetInt("total_number_of_plays", 0), 2);
    EXPECT_EQ(Pallix::Core().useStatsManager()->playsThisBoot(), 2);
    EXPECT_EQ(Pallix::GetInt("stats_boot_count", 0), 1);
}

// No frame is stepped between the calls and the checks, so the callbacks must run inside the
// calls. A permitted play returns true and leaves its callback unused.
TEST_F(ServicesTest, AdvertisingAndPlayChecksAnswerAtOnce) {
    Boot();
    int success = 0, fail = 0, finished = 0, closed = 0;
    Pallix::ShowRewardAd(
        "shop", [&] { ++success; }, [&] { ++fail; });
    Pallix::ShowInterstitialAd("level", [&] { ++finished; });
    EXPECT_TRUE(Pallix::CheckCanPlay([&] { ++closed; }));
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(closed, 0);
}

TEST_F(ServicesTest, InputIsStoppedOnlyWhileAListedPopupShows) {
    Boot();
    auto* input = Pallix::Core().inputController();
    ASSERT_NE(input, nullptr);
    auto settings = std::make_shared<PXCore::Input::PXInputSettings>();
    // Two fingers allow pointers 0 and 1, so the third press, index 2, is ignored even though it
    // is held.
    settings->m_fingerCount = 2;
    settings->m_stoppingPopups = {"PopUpSettings"};
    input->Configure(settings);
    PressPointer({10, 10});
    PressPointer({20, 20}, 1);
    PressPointer({30, 30}, 2);
    Step();
    EXPECT_TRUE(Pallix::Core().GetMouseButton(0));
    EXPECT_TRUE(Pallix::Core().GetMouseButton(1));
    EXPECT_FALSE(Pallix::Core().GetMouseButton(2)) << "beyond the configured finger count";
    EXPECT_FALSE(Pallix::Core().GetMouseButtonDown(0)) << "this-frame flags clear after the frame's work";
    // "PopUpInfo" is not in the list, so showing it leaves input running; only the listed name
    // stops it.
    input->NotePopupShown("PopUpInfo");
    EXPECT_TRUE(Pallix::Core().GetMouseButton(0));
    input->NotePopupShown("PopUpSettings");
    EXPECT_FALSE(Pallix::Core().GetMouseButton(0));
    input->NotePopupClosed("PopUpSettings");
    EXPECT_TRUE(Pallix::Core().GetMouseButton(0));

    // The controller hears the pop-up notifications itself.
    settings->m_stoppingPopups = {"StoppingPopup"};
    // The list was changed after Configure, without a second call: the controller must see the
    // edit through the shared settings object.
    auto* popup = Create("popup")->AddComponent<StoppingPopup>();
    PXCore::Events::CoreEvents::SendPopupShown(popup);
    EXPECT_FALSE(Pallix::Core().GetMouseButton(0));
    PXCore::Events::CoreEvents::SendPopupClosed(popup);
    EXPECT_TRUE(Pallix::Core().GetMouseButton(0));
}

}  // namespace
