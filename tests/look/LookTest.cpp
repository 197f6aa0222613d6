// Look tests: the shipped game's screens drawn by the real GL back-end at a fixed size, seed and
// frame, compared with golden images in tests/look/golden. A broken shader, a lost shadow pass or
// a missing texture changes a large share of the picture and fails; the last bits of a software
// rasteriser's rounding do not. scripts/update-look-goldens draws the goldens again on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <stb_image.h>

#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/FrameImage.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/settings/PopUpSettings.h"
#include "framework/ui/settings/SettingsButton.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/core/GameManager.h"
#include "game/screens/GameScreens.h"
#include "look/ImageComparison.h"
#include "support/ShippedGameFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kSeed = 7;
constexpr int kGuardsLevel = 7;       // a watcher at the gate: four prisoners to free, then its cone ahead
constexpr float kPlaySeconds = 3.5f;  // into it: the flock behind the player, the watcher's cone ahead

template <class T>
T* FindComponent() {
    for (const auto& object : engine::World::Get().objects()) {
        if (!object || object->isTemplate() || !object->activeInHierarchy()) continue;
        if (auto* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

class LookTest : public testing_support::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        const char* display = std::getenv("DISPLAY");
        if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::platform::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = false;
        options.vsync = false;
        std::string error;
        m_window = engine::platform::SdlWindow::Open(options, error);
        if (!m_window) GTEST_SKIP() << error;
        m_renderer = std::make_unique<engine::gl::GlRenderer>();
        engine::Screen::SetSize(kWidth, kHeight);
        engine::Random::InitState(kSeed);
    }
    void TearDown() override {
        m_renderer.reset();
        m_window.reset();
        engine::Screen::SetSize(1280, 720);
        ShippedGameTest::TearDown();
    }

    // The shipped game played by the autoplay driver from a level's start screen.
    void StartWithAutoplay(int level) {
        LoadScene("Main");
        Step(2);  // the first level's stages are in before they are swapped for the one wanted
        PXGameplay::GameProgressManager::Instance()->OverrideLevel(level);
        GameManager::Instance()->HandleLoadNextSceneEvent();
        engine::GameObject* holder = Create("Autoplay");
        engine::SceneManager::DontDestroyOnLoad(*holder);
        m_driver = holder->AddComponent<AutoplayDriver>();
    }

    // Taps the middle of an on-screen control, as a finger would.
    void Tap(const engine::GameObject& control) {
        const auto* rect = control.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const engine::Vector2 centre = rect->rect().center();
        const engine::Vector3 screen = control.transform().TransformPoint({centre.x, centre.y, 0});
        PressPointer({screen.x, screen.y});
        Step();
        ReleasePointer();
        Step();
    }

    void ExpectLooksLike(const std::string& name) {
        m_renderer->RenderFrame(kWidth, kHeight);
        const engine::FrameImage frame = m_renderer->ReadLastFrame();
        ASSERT_FALSE(frame.empty());
        const fs::path golden = fs::path(CELLBREAK_LOOK_GOLDENS) / (name + ".png");
        if (std::getenv("CELLBREAK_UPDATE_LOOKS")) {
            engine::WritePng(frame, golden);
            return;
        }
        const engine::FrameImage expected = look::ReadPng(golden);
        ASSERT_FALSE(expected.empty()) << "no golden image " << golden
                                       << "; draw them with scripts/update-look-goldens";
        const look::Difference difference = look::Compare(frame, expected);
        if (!difference.Acceptable()) {
            const fs::path out = fs::path(CELLBREAK_LOOK_OUTPUT);
            fs::create_directories(out);
            engine::WritePng(frame, out / (name + ".actual.png"));
            engine::WritePng(look::DifferenceImage(frame, expected), out / (name + ".difference.png"));
        }
        EXPECT_TRUE(difference.Acceptable()) << name << ": " << difference.Describe()
                                             << "; this frame and the difference are in " << CELLBREAK_LOOK_OUTPUT;
    }

    std::unique_ptr<engine::platform::SdlWindow> m_window;
    std::unique_ptr<engine::gl::GlRenderer> m_renderer;
    AutoplayDriver* m_driver = nullptr;
};

TEST_F(LookTest, StartScreen) {
    LoadScene("Main");
    StepSeconds(1.0f);
    ASSERT_NE(dynamic_cast<StartScreen*>(Top()), nullptr);
    ExpectLooksLike("start");
}

TEST_F(LookTest, SettingsPopUp) {
    LoadScene("Main");
    StepSeconds(1.0f);
    const auto* button = FindComponent<PXUserInterface::SettingsButton>();
    ASSERT_NE(button, nullptr);
    Tap(button->gameObject());
    StepSeconds(1.0f);  // the pop-up's entrance
    ASSERT_NE(FindComponent<PXUserInterface::PopUpSettings>(), nullptr);
    ExpectLooksLike("settings");
}

TEST_F(LookTest, LevelInPlayWithAConeAndAFlock) {
    StartWithAutoplay(kGuardsLevel);
    for (int frame = 0; frame < 60 * 30 && !dynamic_cast<GameScreen*>(Top()); ++frame) Step();
    ASSERT_NE(dynamic_cast<GameScreen*>(Top()), nullptr);
    StepSeconds(kPlaySeconds);
    ExpectLooksLike("play");
}

TEST_F(LookTest, LevelComplete) {
    StartWithAutoplay(0);
    for (int frame = 0; frame < 60 * 120 && !dynamic_cast<LevelCompleteScreen*>(Top()); ++frame) Step();
    ASSERT_NE(dynamic_cast<LevelCompleteScreen*>(Top()), nullptr);
    m_driver->SetEnabled(false);  // it would tap on through the screen
    StepSeconds(1.5f);            // its animation
    ASSERT_NE(dynamic_cast<LevelCompleteScreen*>(Top()), nullptr);
    ExpectLooksLike("complete");
}

}  // namespace
