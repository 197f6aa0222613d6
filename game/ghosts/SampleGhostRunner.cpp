/*
 * Loads a recorded run at start and hands it to the GhostPlayer on the same object. The runner
 * registers itself with that player as controller, so the poses and events come back through
 * SetRecordData, TriggerEvent and Finish. Events start a hop that is added to the height of later
 * poses, and Finish replays the run it kept.
 */
#include "game/ghosts/SampleGhostRunner.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/events/GameplayEvents.h"

ENGINE_REGISTER_COMPONENT(SampleGhostRunner, "SampleGhostRunner");

void SampleGhostRunner::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_ghostFileName", m_ghostFileName);
    f("m_loop", m_loop);
    f("m_hopHeight", m_hopHeight);
    f("m_hopDuration", m_hopDuration);
}

void SampleGhostRunner::Start() {
    GhostPlayer* player = GetComponent<GhostPlayer>();
    if (player == nullptr) {
        throw std::logic_error("SampleGhostRunner on '" + name() + "' needs a GhostPlayer on the same object");
    }
    m_player.Reset(player);
    player->RegisterAiController(this);
    // The callback holds a Ref instead of a bare this, so a run that arrives after the runner is
    // gone is dropped.
    GhostManager::Instance()->LoadGhostData(m_ghostFileName, [self = engine::Ref<SampleGhostRunner>(this)](
                                                                 std::shared_ptr<const GhostManager::GhostData> run) {
        if (SampleGhostRunner* runner = self.Get()) runner->Play(std::move(run));
    });
}

void SampleGhostRunner::Play(std::shared_ptr<const GhostManager::GhostData> run) {
    if (!run->m_frames) return;  // the failed read is already in the log
    // Kept for Finish to replay without loading again; it stays null after a failed read, and
    // Finish then stops.
    m_run = std::move(run);
    if (GhostPlayer* player = m_player.Get()) player->StartPlayback(m_run);
}

void SampleGhostRunner::TriggerEvent(int recordedEvent) {
    ++m_eventsSeen;
    // An event during a hop starts the hop over from the recorded height.
    m_hopStartTime = engine::Time::time();
    engine::Log::Info(name() + ": ghost event " + std::to_string(recordedEvent));
}

void SampleGhostRunner::Finish() {
    ++m_runsFinished;
    if (!m_loop || !m_run) return;
    // Rewinds the player's clock and start position, so the replay blends in from the finish.
    GameplayEvents::SendRestartGameEvent();
    if (GhostPlayer* player = m_player.Get()) player->StartPlayback(m_run);
}

float SampleGhostRunner::HopOffset() const {
    // A negative start time means no event has come yet, and a zero duration must not reach the
    // division.
    if (m_hopStartTime < 0.0f || m_hopDuration <= 0.0f) return 0.0f;
    const float progress = (engine::Time::time() - m_hopStartTime) / m_hopDuration;
    if (progress >= 1.0f) return 0.0f;
    // Half a sine wave: with height 0.6 and duration 0.4, 0.1 s gives about 0.42, 0.2 s the full
    // 0.6.
    return m_hopHeight * std::sin(std::numbers::pi_v<float> * progress);
}

void SampleGhostRunner::SetRecordData(const engine::Vector3& position, const engine::Quaternion& rotation) {
    transform().SetPositionAndRotation(position + engine::Vector3(0.0f, HopOffset(), 0.0f), rotation);
}
