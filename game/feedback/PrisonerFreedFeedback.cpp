/*
 * Polls the prisoner's state and fires the effects on the first update that finds it in FOLLOW or
 * ATTACK, using m_freed to hold back repeats.
 */
#include "game/feedback/PrisonerFreedFeedback.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/Prisoner.h"
#include "game/feedback/FeedbackSounds.h"

ENGINE_REGISTER_COMPONENT(PrisonerFreedFeedback, "PrisonerFreedFeedback");

void PrisonerFreedFeedback::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_sounds", m_sounds);
    f("m_burst", m_burst);
    f("m_burstCount", m_burstCount);
}

void PrisonerFreedFeedback::Start() { m_prisoner.Reset(GetComponent<Prisoner>()); }

void PrisonerFreedFeedback::Update() {
    const Prisoner* prisoner = m_prisoner.Get();
    if (!prisoner) return;
    using States = Prisoner::States;
    // Either of these states arms the effect again for the next release.
    if (prisoner->IsState(States::WAITING_START_GAME) || prisoner->IsState(States::IDLE)) {
        m_freed = false;
        return;
    }
    // States outside both groups leave m_freed alone, so passing through one and back to FOLLOW
    // does not repeat the burst.
    if (m_freed || !(prisoner->IsState(States::FOLLOW) || prisoner->IsState(States::ATTACK))) return;
    m_freed = true;
    if (engine::ParticleSystem* burst = m_burst.Get()) burst->Emit(m_burstCount);
    if (m_sounds) PlayFeedbackSound(m_sounds->m_prisonerFreed);
}
