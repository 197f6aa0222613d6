/*
 * Turns a recorded run into a pose per physics step. A controller is registered and a run handed
 * over; FixedUpdate then advances the clock, converts it to a fractional frame index, fires the
 * events of a newly entered frame and passes on the blended pose. Start and the restart event
 * rewind the clock but leave the run in place.
 */
#include "game/ghosts/GhostPlayer.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/events/GameplayEvents.h"

ENGINE_REGISTER_COMPONENT(GhostPlayer, "GhostPlayer");

void GhostPlayer::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_lerpTime", m_lerpTime);
}

void GhostPlayer::Awake() {
    GameplayEvents::RestartedGame.Subscribe(
        GameplayEvents::BasicDelegate::Bind(this, &GhostPlayer::HandleRestartedGame));
}

void GhostPlayer::OnDestroy() {
    GameplayEvents::RestartedGame.Unsubscribe(
        GameplayEvents::BasicDelegate::Bind(this, &GhostPlayer::HandleRestartedGame));
}

void GhostPlayer::Start() { Rewind(); }

void GhostPlayer::HandleRestartedGame() { Rewind(); }

void GhostPlayer::Rewind() {
    m_time = 0.0f;
    m_lastFrame = 0;
    m_initialPos = transform().position();
    m_doRubberBanding = GhostManager::RubberBandingOnPlay();
}

void GhostPlayer::RegisterAiController(IGhostPlayerInterface* ai) {
    m_aiController = ai;
    // The interface is not itself a component, so the cast asks the object behind it. A null
    // controller gives a null component and leaves the flag false.
    auto* component = dynamic_cast<engine::Component*>(ai);
    m_aiControllerIsComponent = component != nullptr;
    m_aiControllerComponent.Reset(component);
}

// An empty reference alone could mean a destroyed component or a controller that never was one;
// the flag tells the two apart, and only the first case hides the raw pointer.
IGhostPlayerInterface* GhostPlayer::Controller() const {
    if (m_aiControllerIsComponent && !m_aiControllerComponent) return nullptr;
    return m_aiController;
}

void GhostPlayer::StartPlayBack() {
    // The callback holds a Ref instead of this because the player may be destroyed before the load
    // ends; the run is then dropped.
    GhostManager::Instance()->LoadRandomGhostData(
        [self = engine::Ref<GhostPlayer>(this)](std::shared_ptr<const GhostManager::GhostData> loaded) {
            if (GhostPlayer* player = self.Get()) player->StartPlayback(std::move(loaded));
        });
}

void GhostPlayer::StartPlayback(std::shared_ptr<const GhostManager::GhostData> ghostData) {
    m_ghostData = std::move(ghostData);
}

void GhostPlayer::SetSpeedModifier(float) { m_topSpeedModifier = 1.0f; }

void GhostPlayer::CalculateRubberBanding() { m_rubberBandSpeedControl = 1.0f; }

void GhostPlayer::TriggerEvents(int a) {
    IGhostPlayerInterface* controller = Controller();
    if (controller == nullptr) return;
    // Worked on as unsigned bits, so a negative mask, with bit 31 set, is handled like the rest.
    std::uint32_t remaining = std::bit_cast<std::uint32_t>(a);
    while (remaining != 0) {
        const int bit = std::countr_zero(remaining);
        controller->TriggerEvent(bit);
        // Clears the lowest set bit: mask 10 (binary 1010) fires event 1, becomes 8 (binary 1000)
        // and then fires event 3.
        remaining &= remaining - 1;
    }
}

void GhostPlayer::FixedUpdate() {
    IGhostPlayerInterface* controller = Controller();
    if (!m_ghostData || controller == nullptr || !controller->IsMoving()) return;

    m_rubberBandSpeedControl = m_topSpeedModifier;
    m_time += engine::Time::fixedDeltaTime() * m_rubberBandSpeedControl;

    // A run whose read failed before the frames plays as an empty one: it ends at once.
    static const std::vector<GhostManager::Frame> NO_FRAMES;
    const std::vector<GhostManager::Frame>& frames = m_ghostData->m_frames ? *m_ghostData->m_frames : NO_FRAMES;
    // A negative rate from a damaged file holds the ghost on frame 0; NaN or one too large to index
    // ends the run, so the frame index below never overflows.
    const float f = std::max(m_time * m_ghostData->m_frameRate, 0.0f);
    // The size is made signed before the subtraction, so an empty run gives -1 and ends at once.
    // With 100 frames the limit is 99: f = 98.5 still blends frames 98 and 99, so index a + 1
    // exists.
    const auto lastIndex = static_cast<float>(static_cast<long long>(frames.size()) - 1);
    if (!(f < lastIndex)) {
        // Dropped before the call, so that a controller may start its next run from Finish().
        m_ghostData.reset();
        controller->Finish();
        return;
    }
    const int a = static_cast<int>(f);
    const GhostManager::Frame& frameA = frames[static_cast<std::size_t>(a)];
    const GhostManager::Frame& frameB = frames[static_cast<std::size_t>(a) + 1];
    // Several physics steps can fall on one frame; remembering it keeps its events from firing
    // again.
    if (m_lastFrame < a) {
        TriggerEvents(frameB.frameEvent);
        m_lastFrame = a;
    }

    const float blend = f - static_cast<float>(a);
    engine::Vector3 position = engine::Vector3::Lerp(frameA.position, frameB.position, blend);
    const engine::Quaternion rotation = engine::Quaternion::Lerp(frameA.rotation, frameB.rotation, blend);
    // Eases from the position at the last rewind onto the recorded path: with a lerp time of 3,
    // the position at 1.5 seconds is halfway between them. A lerp time of 0 fails the test, which
    // also avoids the division.
    if (m_time < m_lerpTime) position = engine::Vector3::Lerp(m_initialPos, position, m_time / m_lerpTime);
    controller->SetRecordData(position, rotation);
}
