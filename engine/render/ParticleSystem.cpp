/*
 * Simulates a capped set of particles. Update passes the frame time to Simulate, which moves the
 * particles, removes expired ones and then turns the emission rate into whole particles for Emit.
 * Removal comes before emission so that freed places can be filled in the same step, and new
 * particles first move in the next one.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem");

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

float ParticleSystem::Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(m_random);
}

void ParticleSystem::Emit(int count) { Emit(count, transform().position()); }

void ParticleSystem::Emit(int count, const Vector3& position) {
    // Requests beyond the cap are dropped without an error, and a count of zero or less adds
    // nothing.
    const int room = std::max(0, m_maxParticles - static_cast<int>(m_particles.size()));
    for (int i = 0; i < std::min(count, room); ++i) {
        Particle p;
        // Spreads over a cube, not a ball: a spawn radius of 0.5 allows up to half a unit along
        // each axis.
        const Vector3 offset(Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f));
        p.position = position + offset * m_spawnRadius;
        p.velocity = m_startVelocity + Vector3(Uniform(-m_velocitySpread.x, m_velocitySpread.x),
                                               Uniform(-m_velocitySpread.y, m_velocitySpread.y),
                                               Uniform(-m_velocitySpread.z, m_velocitySpread.z));
        // The spread only shortens: lifetime 2 with spread 0.25 gives 1.5 to 2. The lower limit
        // keeps age / lifetime from dividing by zero.
        p.lifetime = std::max(1e-3f, m_lifetime * (1.0f - Uniform(0.0f, std::clamp(m_lifetimeSpread, 0.0f, 1.0f))));
        m_particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Drag 2 over 0.1 seconds keeps 0.8 of the velocity; the limit at 0 stops a long step from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - m_drag * dt);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity = (p.velocity + m_gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // What is owed stays below one particle, so a trail paused for a frame picks up where it was.
    if (!m_emitting || m_emissionRate <= 0.0f) return;
    // Never more than there is room for, so a huge rate in content cannot overflow the count.
    const float room = static_cast<float>(std::max(0, m_maxParticles - static_cast<int>(m_particles.size())));
    // A rate of 25 over 0.1 seconds owes 2.5: two are emitted and 0.5 carries over. With no room
    // left, at most one particle stays owed.
    m_emissionDebt = std::min(m_emissionDebt + m_emissionRate * dt, room + 1.0f);
    const int due = static_cast<int>(std::min(std::floor(m_emissionDebt), room));
    m_emissionDebt -= static_cast<float>(due);
    Emit(due);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return Color::Lerp(m_startColor, m_endColor, particle.age / particle.lifetime);
}

// Runs linearly from start to end size: from 1 to 0, a particle three quarters through its life
// measures 0.25.
float ParticleSystem::SizeOf(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    return m_startSize + (m_endSize - m_startSize) * t;
}

}  // namespace engine
