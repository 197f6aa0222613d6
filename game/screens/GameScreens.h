#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/ui/Screen.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine
namespace PXCore::UI {
class UIAnimator;
}

// Fades in from black and starts the game once the player presses start after the fade.
class StartScreen : public PXUserInterface::Screen {
public:
    void Start() override;
    void StartGame();
    bool fadeFinished() const { return m_fadeFinished; }
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine FadeOut();

    float m_fadeTimer = 0.5f;
    engine::Ref<engine::Image> m_fadeOutImage;
    bool m_fadeFinished = false;
};

// Starts play on its first frame.
class GameScreen : public PXUserInterface::Screen {
public:
    void Start() override;
};

// Plays its entry animation and waits for the continue control.
class LevelCompleteScreen : public PXUserInterface::Screen {
public:
    static constexpr const char* ANIM_LEVELCOMPLETEIN = "LevelCompleteIn";

    void Awake() override;
    void Start() override;
    void PlayLevelCompleteAnimation();
    void PressedContinueButton();

private:
    engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;
};

// Plays its entry animation; two seconds after it ends the same level is built again.
class GameOverScreen : public PXUserInterface::Screen {
public:
    static constexpr const char* ANIM_LEVELFAILEDIN = "LevelFailedIn";
    static constexpr float RELOAD_DELAY = 2.0f;

    void Awake() override;
    void Start() override;
    void PlayLevelFailedAnimation();
    void FinishedLevelFailed();

private:
    engine::Routine LoadScene();

    engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;
};

// A screen nothing in the game shows yet.
class LevelSelectScreen : public PXUserInterface::Screen {};

// The "+1" notice a freed prisoner spawns above the player: plays once, then removes itself.
class AddPrisonerScreen : public engine::Behaviour {
public:
    static constexpr const char* ANIM_EXTRACHAARCTER = "Extrachaarcter";

    void Awake() override;
    void Start() override;
    void PlayExtraCharacterAnimation();
    void FinishedExtraCharacterAnimation();

private:
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;
};

// Shows "Level N" (counted from 1) for the level the game progress holds.
class LevelNumberLabel : public engine::Behaviour {
public:
    void OnEnable() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Text> m_text;
    std::string m_format = "Level {0}";
};
