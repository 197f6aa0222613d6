/*
 * Carries the screens through one level cycle. The start screen fades in and is replaced by the
 * game screen, which announces the start of play; the end screens then update the game progress
 * and send the event that loads the next scene. Screens with an entry animation find their
 * animator in Awake and play it in Start, so Awake has to run first. Work that finishes later, in
 * an animation callback or a routine, leads on to the next step.
 */
#include "game/screens/GameScreens.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "game/events/GameplayEvents.h"
#include "game/screens/GameScreenManager.h"

ENGINE_REGISTER_COMPONENT(StartScreen, "StartScreen");
ENGINE_REGISTER_COMPONENT(GameScreen, "GameScreen");
ENGINE_REGISTER_COMPONENT(LevelCompleteScreen, "LevelCompleteScreen");
ENGINE_REGISTER_COMPONENT(GameOverScreen, "GameOverScreen");
ENGINE_REGISTER_COMPONENT(LevelSelectScreen, "LevelSelectScreen");
ENGINE_REGISTER_COMPONENT(AddPrisonerScreen, "AddPrisonerScreen");
ENGINE_REGISTER_COMPONENT(LevelNumberLabel, "LevelNumberLabel");
ENGINE_REGISTER_METHOD(StartScreen, StartGame);
ENGINE_REGISTER_METHOD(LevelCompleteScreen, PressedContinueButton);

namespace {

// Turns an unset or dead reference into a logic_error that names the owner and the missing part,
// such as "has no fade image", before anything dereferences it.
template <class T>
T& Required(const engine::Ref<T>& ref, const engine::Component& owner, const char* what) {
    if (!ref) throw std::logic_error("'" + owner.name() + "' has no " + what);
    return *ref;
}

}  // namespace

void StartScreen::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("m_fadeTimer", m_fadeTimer);
    f("m_fadeOutImage", m_fadeOutImage);
}

void StartScreen::Start() {
    m_fadeFinished = false;
    // FadeOut changes just the alpha, so the colour it fades from has to be set before the routine
    // starts.
    Required(m_fadeOutImage, *this, "fade image").SetColor(engine::Color::black());
    StartRoutine(FadeOut());
}

// Lowers the image's alpha in a straight line: with a 0.5 s fade, 0.2 s elapsed gives 1 - 0.2 /
// 0.5 = 0.6. A duration of zero or less skips the loop and ends the fade at once.
engine::Routine StartScreen::FadeOut() {
    // The fade and the wait both run on game time, so they stretch with the time scale.
    const float duration = m_fadeTimer;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        // Looked up again after each wait, because the image may be gone by then; the timing
        // carries on without it, so the start control is still released.
        if (auto* image = m_fadeOutImage.Get()) {
            engine::Color c = image->color();
            // The last frame usually overshoots: 0.55 s of 0.5 s would give -0.1 without the
            // clamp.
            c.a = duration > 0 ? std::max(0.0f, 1.0f - elapsed / duration) : 0.0f;
            image->SetColor(c);
        }
    }
    if (auto* image = m_fadeOutImage.Get()) {
        engine::Color c = image->color();
        c.a = 0.0f;
        image->SetColor(c);
    }
    // Set last, since this flag is what lets StartGame act.
    m_fadeFinished = true;
}

void StartScreen::StartGame() {
    // A press during the fade is dropped, not remembered; the player has to press again.
    if (m_fadeFinished) GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_SCREEN, false);
}

void GameScreen::Start() { GameplayEvents::SendStartGameEvent(); }

void LevelCompleteScreen::Awake() { m_uiAnimator.Reset(GetComponent<PXCore::UI::UIAnimator>()); }

void LevelCompleteScreen::Start() { PlayLevelCompleteAnimation(); }

void LevelCompleteScreen::PlayLevelCompleteAnimation() {
    // No callback is passed: this screen moves on through PressedContinueButton, not when the
    // animation ends.
    Required(m_uiAnimator, *this, "UIAnimator").PlayAnimation(ANIM_LEVELCOMPLETEIN, nullptr, 0, false, 0, 0);
}

void LevelCompleteScreen::PressedContinueButton() {
    // Progress is moved on before the load event goes out, so the scene that follows is built from
    // the updated level.
    PXGameplay::GameProgressManager::Instance()->CompleteStage();
    GameplayEvents::SendLoadNextSceneEvent();
}

void GameOverScreen::Awake() { m_uiAnimator.Reset(GetComponent<PXCore::UI::UIAnimator>()); }

void GameOverScreen::Start() { PlayLevelFailedAnimation(); }

void GameOverScreen::PlayLevelFailedAnimation() {
    // The callback holds a checked reference instead of a bare this, because the screen may be
    // destroyed while the animation is still playing.
    engine::Ref<GameOverScreen> self(this);
    Required(m_uiAnimator, *this, "UIAnimator")
        .PlayAnimation(
            ANIM_LEVELFAILEDIN,
            [self] {
                if (self) self->FinishedLevelFailed();
            },
            0, false, 0, 0);
}

void GameOverScreen::FinishedLevelFailed() { StartRoutine(LoadScene()); }

engine::Routine GameOverScreen::LoadScene() {
    co_await engine::WaitForSeconds{RELOAD_DELAY};
    // As on the complete screen, the result is recorded before the load event is sent.
    PXGameplay::GameProgressManager::Instance()->FailStage(-1);
    GameplayEvents::SendLoadNextSceneEvent();
}

void AddPrisonerScreen::Awake() {
    m_canvas.Reset(GetComponent<engine::Canvas>());
    m_uiAnimator.Reset(GetComponentInChildren<PXCore::UI::UIAnimator>(true));
    // A missing canvas is tolerated here, while a missing animator throws once Start plays the
    // animation.
    if (auto* canvas = m_canvas.Get()) canvas->SetWorldCamera(engine::Camera::main());
}

void AddPrisonerScreen::Start() { PlayExtraCharacterAnimation(); }

void AddPrisonerScreen::PlayExtraCharacterAnimation() {
    engine::Ref<AddPrisonerScreen> self(this);
    Required(m_uiAnimator, *this, "UIAnimator")
        .PlayAnimation(
            ANIM_EXTRACHAARCTER,
            [self] {
                if (self) self->FinishedExtraCharacterAnimation();
            },
            0, false, 0, 0);
}

// Removes the whole game object, not just this component, so the canvas and the animated children
// go with it.
void AddPrisonerScreen::FinishedExtraCharacterAnimation() { engine::Destroy(&gameObject()); }

void LevelNumberLabel::Reflect(engine::Fields& f) {
    f("m_text", m_text);
    f("m_format", m_format);
}

// The text is written on enabling, so a level change while the label is showing appears the next
// time it is enabled.
void LevelNumberLabel::OnEnable() {
    // Without an assigned text, one on the same object is used; with neither, the label does
    // nothing.
    engine::Text* text = m_text ? m_text.Get() : GetComponent<engine::Text>();
    if (!text) return;
    std::string label = m_format;
    // Shown counted from 1; widened so the top level number still shows.
    const std::string number =
        std::to_string(static_cast<long long>(PXGameplay::GameProgressManager::CurrentLevel()) + 1);
    // Replaces the first "{0}", three characters long: level 2 turns "Level {0}" into "Level 3". A
    // format without the mark is shown unchanged.
    if (auto at = label.find("{0}"); at != std::string::npos) label.replace(at, 3, number);
    text->SetText(label);
}
