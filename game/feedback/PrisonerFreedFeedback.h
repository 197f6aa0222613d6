#pragma once

#include <memory>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
}
class Prisoner;
struct FeedbackSounds;

// The moment a prisoner is freed: a burst of confetti and a chime, once per release (a restart
// locks it up again).
class PrisonerFreedFeedback : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    void Reflect(engine::Fields& f) override;

private:
    // Configuration.
    std::shared_ptr<const FeedbackSounds> m_sounds;
    engine::Ref<engine::ParticleSystem> m_burst;
    int m_burstCount = 24;

    // Run time.
    engine::Ref<Prisoner> m_prisoner;
    bool m_freed = false;
};
