#pragma once

#include <memory>

#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
}
class Character;
struct FeedbackSounds;

// What a fighter shows and sounds beyond its animations: sparks and a thud when it takes a hit
// (and, when m_shakeOnHit is set, as on the player, a short camera shake), dust at its feet while
// it runs, and footsteps every m_footstepInterval seconds of running when that is set. It only
// watches the Character on its object, so fighting plays the same with or without it.
class CharacterFeedback : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    void Reflect(engine::Fields& f) override;

private:
    void TookHit();
    void Run(bool running);

    // Configuration.
    std::shared_ptr<const FeedbackSounds> m_sounds;
    engine::Ref<engine::ParticleSystem> m_hitSparks;
    engine::Ref<engine::ParticleSystem> m_dust;
    int m_sparksPerHit = 12;
    float m_runSpeed = 2.5f;          // metres per second from which dust rises
    float m_footstepInterval = 0.0f;  // seconds; 0 runs silently
    float m_shakeOnHit = 0.0f;        // metres
    float m_shakeDuration = 0.25f;    // seconds

    static constexpr float SPEED_SMOOTHING = 0.08f;  // seconds

    // Run time.
    engine::Ref<Character> m_character;
    float m_speed = 0.0f;
    float m_lastHealth = 0.0f;
    engine::Vector3 m_lastPosition;
    float m_untilFootstep = 0.0f;
};
