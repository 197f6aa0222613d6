/*
 * Tests the screens as a player meets them: which template an id leads to, when a press starts
 * play, and when a won or lost level asks for the next scene. The fixture boots the services,
 * creates an event system and a root canvas, and subscribes itself to the two gameplay events. A
 * test typically pushes a screen, advances frames or seconds, taps where needed, and reads the top
 * screen, the recorded events or the current level.
 */
#include <gtest/gtest.h>

#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/save/ProjectSaveDataInterface.h"
#include "framework/core/services/Bootstrap.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "framework/ui/ScreenManager.h"
#include "game/events/GameplayEvents.h"
#include "game/screens/GameScreenManager.h"
#include "game/screens/GameScreens.h"
#include "support/HeadlessFixture.h"

using PXGameplay::GameProgressManager;
using PXUserInterface::ScreenManager;
using ScreenID = GameScreenManager::ScreenID;
using testing_support::HeadlessTest;

namespace {

class GameScreensTest : public HeadlessTest {
public:
    void OnStartGame() { ++startGames; }
    // Keeps the frame number of each event; the tests use the size of the list as the count.
    void OnLoadNextScene() { loadNextFrames.push_back(engine::Time::frameCount()); }

protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::PlayerPrefs::Open(dataDir());
        engine::GameObject* boot = Create("Bootstrap");
        // The object stays inactive while its components are added, so both are in place before
        // either one starts up.
        boot->SetActive(false);
        boot->AddComponent<PXCore::SaveData::ProjectSaveDataInterface>();
        boot->AddComponent<PXCore::Bootstrap>();
        boot->SetActive(true);
        Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* canvas = Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        // The screen manager needs its root canvas before a test pushes the first screen.
        ScreenManager::Instance()->SetRootCanvas(canvas->AddComponent<engine::Canvas>());
        GameplayEvents::StartGameEvent.Subscribe(
            GameplayEvents::BasicDelegate::Bind(this, &GameScreensTest::OnStartGame));
        GameplayEvents::LoadNextSceneEvent.Subscribe(
            GameplayEvents::BasicDelegate::Bind(this, &GameScreensTest::OnLoadNextScene));
    }
    // The events are static and outlive the fixture, so its bindings must go before it does.
    // Preferences stay open until the base class has taken the world down, in case an object still
    // uses them on its way out.
    void TearDown() override {
        GameplayEvents::StartGameEvent.Unsubscribe(
            GameplayEvents::BasicDelegate::Bind(this, &GameScreensTest::OnStartGame));
        GameplayEvents::LoadNextSceneEvent.Unsubscribe(
            GameplayEvents::BasicDelegate::Bind(this, &GameScreensTest::OnLoadNextScene));
        HeadlessTest::TearDown();
        engine::PlayerPrefs::Close();
    }
    // Press and release fall in separate frames, so that the event system sees the pointer down
    // for one frame before it goes up.
    void Tap() {
        PressPointer({640, 360});
        Step();
        ReleasePointer();
        Step();
    }
    // Gives null both when no screen is up and when the top one is of another type, so one check
    // against null covers "not this screen".
    template <class T>
    T* Top() {
        auto* screen = ScreenManager::Instance()->GetCurrentScreen();
        return screen ? dynamic_cast<T*>(screen) : nullptr;
    }

    int startGames = 0;
    std::vector<int> loadNextFrames;
};

TEST_F(GameScreensTest, ScreenTableNamesEachTemplate) {
    EXPECT_EQ(GameScreenManager::GetScreenDir(ScreenID::LEVEL_COMPLETE), "Prefabs/Screens/LevelCompleteScreen");
    EXPECT_EQ(GameScreenManager::GetScreenDir(ScreenID::NONE), "NONE");
    // The ids 1 to 5 lead to templates that must load; 6 is past the end of the table and throws
    // instead of giving an empty path.
    EXPECT_THROW(GameScreenManager::GetScreenDir(static_cast<ScreenID>(6)), std::out_of_range);
    for (int id = 1; id <= 5; ++id)
        EXPECT_NE(engine::Resources::Load(GameScreenManager::GetScreenDir(static_cast<ScreenID>(id))), nullptr) << id;
}

TEST_F(GameScreensTest, StartIsIgnoredDuringTheFadeAndStartsPlayAfterIt) {
    GameScreenManager::PushScreen(ScreenID::START_SCREEN);
    Step();  // first frame: the fade starts from opaque black
    auto* start = Top<StartScreen>();
    ASSERT_NE(start, nullptr);
    auto* fade = start->gameObject().transform().Find("Fade")->gameObject().GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fade->color().a, 1.0f);
    // 0.1 s ends inside the fade: the tap must leave the same screen on top, and an alpha below 1
    // shows that the fade is running.
    StepSeconds(0.1f);
    Tap();
    EXPECT_EQ(Top<StartScreen>(), start) << "pressed during the fade";
    EXPECT_LT(fade->color().a, 1.0f);
    StepSeconds(0.5f);
    EXPECT_TRUE(start->fadeFinished());
    EXPECT_FLOAT_EQ(fade->color().a, 0.0f);
    Tap();
    EXPECT_NE(Top<GameScreen>(), nullptr);
    EXPECT_EQ(startGames, 1) << "the game screen starts play on its first frame";
    EXPECT_EQ(ScreenManager::Instance()->GetScreenStackCount(), 1) << "the start screen was replaced";
}

TEST_F(GameScreensTest, TheStartPillSinksUnderTheThumbAndStartsPlayLikeTheRestOfTheScreen) {
    GameScreenManager::PushScreen(ScreenID::START_SCREEN);
    Step();
    // Waits until the fade is over, since presses are ignored before that.
    StepSeconds(0.6f);
    auto* start = Top<StartScreen>();
    ASSERT_NE(start, nullptr);
    engine::Transform* pill = start->transform().Find("StartButton/StartPill");
    ASSERT_NE(pill, nullptr);
    const auto corners = pill->gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the pill's centre wherever the
    // layout puts it.
    PressPointer({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    Step();
    // Checked between press and release, because the button counts as pressed only while the
    // pointer is held on it.
    EXPECT_TRUE(pill->gameObject().GetComponent<engine::Button>()->pressed())
        << "the pill, not the whole screen, is held";
    ReleasePointer();
    Step();
    EXPECT_NE(Top<GameScreen>(), nullptr);
    EXPECT_EQ(startGames, 1);
}

TEST_F(GameScreensTest, WithNoFadeTheFirstPressAfterTheFirstFrameStarts) {
    engine::GameObject* model = engine::Resources::Load(GameScreenManager::GetScreenDir(ScreenID::START_SCREEN));
    std::unordered_map<const engine::Object*, engine::Object*> copies;
    // The timer is changed on a clone, because the loaded template is shared and the change would
    // carry over to later users of it.
    engine::GameObject* variant = engine::CloneAsTemplate(*model, copies);
    // A fade timer of 0, set the way content would.
    class ZeroFade : public engine::Fields {
    protected:
        // Gets the fields one by one by name. The value is an untyped pointer, so the cast relies
        // on m_fadeTimer being a float.
        void Visit(const engine::FieldRef& field) override {
            if (std::string(field.name) == "m_fadeTimer") *static_cast<float*>(field.value) = 0.0f;
        }
    } zero;
    variant->GetComponent<StartScreen>()->Reflect(zero);
    // Pushes the variant itself; going through the screen id would bring up the unchanged
    // template.
    ScreenManager::Instance()->PushScreen(*variant->GetComponent<StartScreen>());
    Step();
    Step();
    Tap();
    EXPECT_NE(Top<GameScreen>(), nullptr);
}

TEST_F(GameScreensTest, GameOverReloadsTheSameLevelTwoSecondsAfterItsAnimation) {
    // Starting from level 4 makes a wrong advance visible, as the level would then read 5 at the
    // end.
    GameProgressManager::Instance()->OverrideLevel(4);
    GameScreenManager::PushScreen(ScreenID::GAME_OVER);
    Step();
    auto* animator = Top<GameOverScreen>()->GetComponent<PXCore::UI::UIAnimator>();
    Step(2);
    EXPECT_EQ(animator->GetCurrentAnim(), "LevelFailedIn");
    // 2.3 s stops just short of the 0.4 + 2.0 s at which the reload is due, and the 0.2 s below
    // carry on to 2.5 s. The gap on both sides absorbs the frames already stepped.
    StepSeconds(0.4f + 1.9f);  // the 0.4 s entry animation, then most of the delay
    EXPECT_TRUE(loadNextFrames.empty());
    StepSeconds(0.2f);
    ASSERT_EQ(loadNextFrames.size(), 1u);
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 4);
}

TEST_F(GameScreensTest, LevelCompleteWaitsForContinueThenAdvancesTheLevel) {
    GameProgressManager::Instance()->OverrideLevel(2);
    GameScreenManager::PushScreen(ScreenID::LEVEL_COMPLETE);
    // 3 s is longer than the whole game-over wait, so a screen that moved on by itself would be
    // noticed.
    StepSeconds(3.0f);
    EXPECT_TRUE(loadNextFrames.empty());
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 2);
    // The handler does its work inside the call: the level goes from 2 to 3 and the next scene is
    // requested once, with no frame in between.
    Top<LevelCompleteScreen>()->PressedContinueButton();
    EXPECT_EQ(GameProgressManager::CurrentLevel(), 3);
    EXPECT_EQ(loadNextFrames.size(), 1u);
}

TEST_F(GameScreensTest, TheLevelLabelShowsTheCurrentLevelCountedFromOne) {
    GameProgressManager::Instance()->OverrideLevel(6);
    GameScreenManager::PushScreen(ScreenID::GAME_SCREEN);
    auto* label = Top<GameScreen>()->transform().Find("Level")->gameObject().GetComponent<engine::Text>();
    // The label is right straight after the push, before a frame has run. Levels are stored from
    // zero, so 6 reads as 7.
    EXPECT_EQ(label->text(), "Level 7");
}

TEST_F(GameScreensTest, AddPrisonerNoticeRemovesItselfWhenItsAnimationEnds) {
    engine::GameObject* notice = engine::Instantiate(*engine::Resources::Load("Prefabs/UI/AddPrisonerNotice"));
    // The Ref turns false once the object is destroyed, whereas the raw pointer would be left
    // dangling. The notice must live past 0.5 s and be gone by 1 s.
    engine::Ref<engine::GameObject> alive(notice);
    StepSeconds(0.5f);
    EXPECT_TRUE(alive);
    StepSeconds(0.5f);
    EXPECT_FALSE(alive);
}

}  // namespace
