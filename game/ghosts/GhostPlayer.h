#pragma once

#include <memory>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "game/ghosts/GhostManager.h"
#include "game/ghosts/IGhostPlayerInterface.h"

// Re-runs a recorded ghost run on a character: each physics step it works out the ghost's pose at
// the playback time and hands it, with the events recorded on the way, to the registered
// controller. It does not move anything itself. The restarted-game notification rewinds it.
class GhostPlayer : public engine::Behaviour {
public:
    // The controller must outlive its registration; when it is a component, playback stops
    // talking to it once it is destroyed.
    void RegisterAiController(IGhostPlayerInterface* ai);
    // Loads the next ghost of the ghost manager's shuffled list and plays it when it arrives.
    void StartPlayBack();
    void StartPlayback(std::shared_ptr<const GhostManager::GhostData> ghostData);
    // Playback runs at normal speed: the factor is always reset to 1.
    void SetSpeedModifier(float a);
    void CalculateRubberBanding();
    // Fires the controller's TriggerEvent for every set bit of mask, lowest bit first.
    void TriggerEvents(int a);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

    void HandleRestartedGame();

    const std::shared_ptr<const GhostManager::GhostData>& ghostData() const { return m_ghostData; }
    float time() const { return m_time; }
    int lastFrame() const { return m_lastFrame; }
    const engine::Vector3& initialPos() const { return m_initialPos; }
    float rubberBandSpeedControl() const { return m_rubberBandSpeedControl; }
    float topSpeedModifier() const { return m_topSpeedModifier; }
    float lerpTime() const { return m_lerpTime; }
    bool doRubberBanding() const { return m_doRubberBanding; }

private:
    void Rewind();
    IGhostPlayerInterface* Controller() const;

    IGhostPlayerInterface* m_aiController = nullptr;
    // Set when the controller is a component, so that a destroyed one is never called.
    engine::Ref<engine::Component> m_aiControllerComponent;
    bool m_aiControllerIsComponent = false;

    std::shared_ptr<const GhostManager::GhostData> m_ghostData;
    engine::Vector3 m_initialPos;
    float m_rubberBandSpeedControl = 1.0f;
    float m_time = 0.0f;
    int m_lastFrame = 0;
    float m_topSpeedModifier = 1.0f;
    float m_lerpTime = 3.0f;
    bool m_doRubberBanding = false;
};
