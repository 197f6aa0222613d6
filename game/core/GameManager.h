#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "framework/core/singleton/SingletonComponent.h"

namespace engine {
class Canvas;
}
namespace PXGameplay {
class FlockManager;
class VirtualJoystick;
}  // namespace PXGameplay
class CameraManager;
class Player;

// Drives the level cycle: builds the level the game progress names, rebuilds it whenever a screen
// asks for the next scene, and is where the level's player and end point are found.
class GameManager : public PXCore::SingletonComponent<GameManager> {
public:
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void RegisterPlayer(::Player* player);
    void RegisterEndPoint(const engine::Vector3& point) { m_endPoint = point; }
    void CreateScene();
    void HasSceneBeenLoaded();
    void HandleLoadNextSceneEvent();

    ::CameraManager* CameraManager() const { return m_cameraManager.Get(); }
    PXGameplay::VirtualJoystick* VirtualJoystick() const { return m_virtualJoystick.Get(); }
    PXGameplay::FlockManager* FlockManager() const { return m_flockManager.Get(); }
    // Empty once the registered player's object is gone with its stage.
    ::Player* Player() const { return m_player.Get(); }
    int CurrentLevel() const { return m_currentLevel; }
    const engine::Vector3& EndPoint() const { return m_endPoint; }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<::CameraManager> m_cameraManager;
    engine::Ref<PXGameplay::FlockManager> m_flockManager;
    engine::Ref<PXGameplay::VirtualJoystick> m_virtualJoystick;
    engine::Ref<::Player> m_player;
    engine::Vector3 m_endPoint{0, 0, 0};
    int m_currentLevel = 0;
    // From the stage load request to its completion; a next-scene request meanwhile is ignored,
    // or the level would be built twice (its scenes are not yet there to unload).
    bool m_stageLoading = false;
};
