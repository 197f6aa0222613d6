#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Small bursts and trails of camera-facing particles: each lives for a while, flies off at a
// velocity, falls with gravity, slows by drag, and fades between a start and an end colour and
// size. Particles live in world space, so a trail stays where it was left. The renderer builds
// their billboards every frame (tinted by the material's colour, alpha blended, unlit).
//
// Effects use a generator of their own: emitting never moves the game's global random sequence,
// so a level plays the same with and without them.
class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    void Update() override;

    // `count` new particles at the object's position (or at `position`), up to m_maxParticles alive.
    void Emit(int count);
    void Emit(int count, const Vector3& position);
    // Ages, moves and drops the particles, and emits m_emissionRate per second while emitting.
    void Simulate(float dt);
    void Clear() { m_particles.clear(); }

    const std::vector<Particle>& particles() const { return m_particles; }
    // Colour and size of a particle at its age.
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

    bool emitting() const { return m_emitting; }
    void SetEmitting(bool emitting) { m_emitting = emitting; }
    float emissionRate() const { return m_emissionRate; }
    void SetEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    void SetSeed(std::uint32_t seed) { m_random.seed(seed); }

    void Reflect(Fields& f) override {
        Renderer::Reflect(f);
        f("m_lifetime", m_lifetime);
        f("m_lifetimeSpread", m_lifetimeSpread);
        f("m_startVelocity", m_startVelocity);
        f("m_velocitySpread", m_velocitySpread);
        f("m_gravity", m_gravity);
        f("m_drag", m_drag);
        f("m_startColor", m_startColor);
        f("m_endColor", m_endColor);
        f("m_startSize", m_startSize);
        f("m_endSize", m_endSize);
        f("m_spawnRadius", m_spawnRadius);
        f("m_emissionRate", m_emissionRate);
        f("m_emitting", m_emitting);
        f("m_maxParticles", m_maxParticles);
    }

private:
    float Uniform(float low, float high);

    // Configuration.
    float m_lifetime = 1.0f;            // seconds
    float m_lifetimeSpread = 0.0f;      // share of the lifetime taken off at random (0..1)
    Vector3 m_startVelocity{0, 1, 0};   // metres per second, in world space
    Vector3 m_velocitySpread{1, 1, 1};  // ± metres per second on each axis, at random
    Vector3 m_gravity{0, -9.81f, 0};
    float m_drag = 0.0f;  // share of the velocity lost per second
    Color m_startColor = Color::white();
    Color m_endColor{1, 1, 1, 0};
    float m_startSize = 0.2f;  // metres across
    float m_endSize = 0.0f;
    float m_spawnRadius = 0.0f;   // new particles start this far from the point, at random
    float m_emissionRate = 0.0f;  // per second while emitting
    bool m_emitting = false;
    int m_maxParticles = 200;

    // Run time.
    std::vector<Particle> m_particles;
    std::minstd_rand m_random{12345u};
    float m_emissionDebt = 0.0f;
};

}  // namespace engine
