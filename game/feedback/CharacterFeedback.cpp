/*
 * Derives hit and running effects by watching a character from outside. Each frame Update compares
 * health and position with the values kept from the frame before: a drop in health goes to
 * TookHit, and the smoothed ground speed decides what Run is told. Start takes the first values,
 * so the first comparison has a true baseline.
 */
#include "game/feedback/CharacterFeedback.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/packages/vcam/CameraBrain.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/Character.h"
#include "game/feedback/FeedbackSounds.h"

ENGINE_REGISTER_COMPONENT(CharacterFeedback, "CharacterFeedback");

void CharacterFeedback::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_sounds", m_sounds);
    f("m_hitSparks", m_hitSparks);
    f("m_dust", m_dust);
    f("m_sparksPerHit", m_sparksPerHit);
    f("m_runSpeed", m_runSpeed);
    f("m_footstepInterval", m_footstepInterval);
    f("m_shakeOnHit", m_shakeOnHit);
    f("m_shakeDuration", m_shakeDuration);
}

void CharacterFeedback::Start() {
    m_character.Reset(GetComponent<Character>());
    if (const Character* character = m_character.Get()) m_lastHealth = character->Health();
    m_lastPosition = transform().position();
}

// The speed's exponential weight smooths over the same time at any frame rate: a frame as long as
// SPEED_SMOOTHING closes about 63% of the gap to the measured speed.
void CharacterFeedback::Update() {
    const Character* character = m_character.Get();
    if (!character) return;
    // A restart fills the health up again; only a drop is a hit.
    if (character->Health() < m_lastHealth) TookHit();
    m_lastHealth = character->Health();

    const float dt = engine::Time::deltaTime();
    // With the clock stopped there is no speed to divide out. m_lastPosition is kept, so movement
    // meanwhile counts in the next running frame.
    if (dt <= 0.0f) return;
    const engine::Vector3 position = transform().position();
    engine::Vector3 moved = position - m_lastPosition;
    // Only ground movement counts, so a fall or a jump straight up is not a run.
    moved.y = 0.0f;
    m_lastPosition = position;
    // Bodies move in physics steps, which not every frame has: the speed is smoothed over a few
    // frames so that a run does not flicker in and out.
    m_speed = engine::Mathf::Lerp(m_speed, moved.magnitude() / dt, 1.0f - std::exp(-dt / SPEED_SMOOTHING));
    // Death ends the run at once, without waiting for the smoothed speed to sink.
    Run(!character->IsDead() && m_speed >= m_runSpeed);
}

void CharacterFeedback::TookHit() {
    if (engine::ParticleSystem* sparks = m_hitSparks.Get()) sparks->Emit(m_sparksPerHit);
    if (m_sounds) PlayFeedbackSound(m_sounds->m_hit);
    // A shake strength of zero or less turns the shake off while sparks and sound remain.
    if (m_shakeOnHit <= 0.0f) return;
    if (engine::Camera* camera = engine::Camera::main()) {
        if (auto* brain = camera->GetComponent<engine::CameraBrain>()) brain->Shake(m_shakeOnHit, m_shakeDuration);
    }
}

void CharacterFeedback::Run(bool running) {
    if (engine::ParticleSystem* dust = m_dust.Get()) dust->SetEmitting(running);
    if (!running || m_footstepInterval <= 0.0f) {
        // Clearing the timer makes the first frame of the next run sound a step immediately.
        m_untilFootstep = 0.0f;
        return;
    }
    // With an interval of 0.5 and frames of 0.25 s, the timer goes from 0 to -0.25 and a step
    // sounds; reset to 0.5, it reaches 0 two frames later and the next one sounds.
    m_untilFootstep -= engine::Time::deltaTime();
    if (m_untilFootstep > 0.0f) return;
    m_untilFootstep = m_footstepInterval;
    if (m_sounds) PlayFeedbackSound(m_sounds->m_footstep);
}
