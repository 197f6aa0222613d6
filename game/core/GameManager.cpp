/*
 * Runs the level cycle from start-up on. Init collects the sibling components and puts up the
 * start screen, then Start requests the first stage. CreateScene reads the level from the game
 * progress and loads its stage, and HasSceneBeenLoaded ends the loading state and trims the screen
 * stack. A next-scene event unloads the current stage and goes through CreateScene again, unless a
 * load is still running.
 */
#include "game/core/GameManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Canvas.h"
#include "framework/gameplay/flocking/FlockManager.h"
#include "framework/gameplay/input/VirtualJoystick.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "framework/gameplay/stages/SceneHandler.h"
#include "framework/ui/ScreenManager.h"
#include "game/camera/CameraManager.h"
#include "game/characters/Player.h"
#include "game/events/GameplayEvents.h"
#include "game/screens/GameScreenManager.h"

ENGINE_REGISTER_COMPONENT(GameManager, "GameManager");

void GameManager::Reflect(engine::Fields& f) { f("m_canvas", m_canvas); }

void GameManager::Init() {
    m_cameraManager.Reset(GetComponent<::CameraManager>());
    m_flockManager.Reset(GetComponent<PXGameplay::FlockManager>());
    m_virtualJoystick.Reset(GetComponent<PXGameplay::VirtualJoystick>());
    if (auto* rig = m_cameraManager.Get()) {
        // The zoom camera follows whichever player the level registered.
        engine::Ref<GameManager> self(this);
        // The locator looks the player up on each call, because the player changes with the stage.
        // It captures a Ref rather than this, so a call after the manager is gone yields null.
        rig->SetPlayerLocator([self]() -> engine::Transform* {
            ::Player* player = self ? self->Player() : nullptr;
            return player ? &player->transform() : nullptr;
        });
    }
    // The root canvas is set first, so it is in place when the start screen is pushed.
    PXUserInterface::ScreenManager::Instance()->SetRootCanvas(m_canvas.Get());
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::START_SCREEN, false);
    engine::Cursor::SetVisible(false);
}

void GameManager::OnEnable() {
    GameplayEvents::LoadNextSceneEvent.Subscribe(
        GameplayEvents::BasicDelegate::Bind(this, &GameManager::HandleLoadNextSceneEvent));
}

// Binds the same object and method as OnEnable, so the handler is held only while the component is
// enabled.
void GameManager::OnDisable() {
    GameplayEvents::LoadNextSceneEvent.Unsubscribe(
        GameplayEvents::BasicDelegate::Bind(this, &GameManager::HandleLoadNextSceneEvent));
}

void GameManager::Start() { CreateScene(); }

void GameManager::RegisterPlayer(::Player* player) { m_player.Reset(player); }

// The loading flag goes up before the load request: were it set afterwards, a completion arriving
// during the call would be overwritten and every later next-scene request ignored.
void GameManager::CreateScene() {
    m_currentLevel = PXGameplay::GameProgressManager::CurrentLevel();
    m_stageLoading = true;
    engine::Ref<GameManager> self(this);
    PXGameplay::SceneHandler::Instance()->LoadStage(
        m_currentLevel,
        [self] {
            // The manager may be destroyed before the load completes; the Ref then tests false and
            // the completion is dropped.
            if (self) self->HasSceneBeenLoaded();
        },
        true);
}

void GameManager::HasSceneBeenLoaded() {
    m_stageLoading = false;
    // The screens of the level before (its game screen and its level-complete or game-over screen)
    // are dropped here rather than piling up hidden under every new level for the whole session.
    // The start-up screen at the bottom stays, so the first level still shows over two start screens.
    PXUserInterface::ScreenManager::Instance()->ReplaceScreenAtStackLevel(
        GameScreenManager::GetScreenDir(GameScreenManager::ScreenID::START_SCREEN), 1);
}

void GameManager::HandleLoadNextSceneEvent() {
    if (m_stageLoading) {
        engine::Log::Warning("GameManager: a next-scene request while level " + std::to_string(m_currentLevel) +
                             " is still loading is ignored");
        return;
    }
    // The unload must come before CreateScene, which overwrites m_currentLevel. If progress has
    // moved from 3 to 4, this unloads 3 and CreateScene then loads 4.
    PXGameplay::SceneHandler::Instance()->UnloadStage(m_currentLevel, {});
    CreateScene();
}
