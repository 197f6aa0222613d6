#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
}
class Inventory;
struct FeedbackSounds;

// A sparkle and a jingle whenever the Inventory on this object gains a key.
class KeyPickupFeedback : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    void Reflect(engine::Fields& f) override;

private:
    // Configuration.
    std::shared_ptr<const FeedbackSounds> m_sounds;
    engine::Ref<engine::ParticleSystem> m_sparkle;
    int m_sparkleCount = 16;

    // Run time.
    engine::Ref<Inventory> m_inventory;
    std::int32_t m_keys = 0;
};
