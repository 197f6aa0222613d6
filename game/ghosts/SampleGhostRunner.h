#pragma once

#include <memory>
#include <string>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "game/ghosts/GhostManager.h"
#include "game/ghosts/GhostPlayer.h"
#include "game/ghosts/IGhostPlayerInterface.h"

// The sample scene's runner: replays one ghost file through the GhostPlayer beside it, hops on
// every recorded event and starts the run again (blending back from where it stopped) when it ends.
class SampleGhostRunner : public engine::Behaviour, public IGhostPlayerInterface {
public:
    void Start() override;
    void Reflect(engine::Fields& f) override;

    void TriggerEvent(int recordedEvent) override;
    bool IsMoving() override { return true; }
    void Finish() override;
    void SetRecordData(const engine::Vector3& position, const engine::Quaternion& rotation) override;

    int eventsSeen() const { return m_eventsSeen; }
    int runsFinished() const { return m_runsFinished; }

private:
    void Play(std::shared_ptr<const GhostManager::GhostData> run);
    // Height above the recorded path while a hop is under way.
    float HopOffset() const;

    std::string m_ghostFileName = "Track_l0_g0";
    bool m_loop = true;
    float m_hopHeight = 0.6f;
    float m_hopDuration = 0.4f;

    engine::Ref<GhostPlayer> m_player;
    std::shared_ptr<const GhostManager::GhostData> m_run;
    float m_hopStartTime = -1.0f;
    int m_eventsSeen = 0;
    int m_runsFinished = 0;
};
