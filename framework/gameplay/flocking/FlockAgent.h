#pragma once

#include <cstdint>

#include "engine/assets/Fields.h"
#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class Rigidbody;
}

namespace PXGameplay {

// One member of the flock: each frame it sets its body's velocity to a blend of the leader's
// velocity, a pull towards the leader and a push away from the other agents, within the flock's
// speed limit.
class FlockAgent : public engine::Behaviour {
public:
    enum class FollowMode { NORMAL = 0, DONT_MOVE_TOWARDS_LEADER = 1 };

    void SetCanMove(bool canMove) { m_canMove = canMove; }
    void SetFollowMode(FollowMode followMode) { m_followMode = followMode; }
    bool canMove() const { return m_canMove; }
    FollowMode followMode() const { return m_followMode; }
    float personalSpaceWeighting() const { return m_personalSpaceWeighting; }

    // The blend before the speed limit.
    engine::Vector3 CalculateFlockVelocity() const;

    // Position with y set to 0, what every flock distance is measured between.
    engine::Vector3 HorizontalPosition() const;

    // Empty only once the body has been destroyed.
    engine::Rigidbody* body() const { return m_rigidbody.Get(); }

    // Grows with every agent destroyed anywhere, so that the flock knows when its samples of
    // agents may point at freed ones.
    static std::uint64_t destroyedCount() { return s_destroyedCount; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { ++s_destroyedCount; }
    void Reflect(engine::Fields& f) override;

private:
    static inline std::uint64_t s_destroyedCount = 0;

    float m_personalSpaceWeighting = 1.0f;
    bool m_canMove = true;
    FollowMode m_followMode = FollowMode::NORMAL;
    engine::Ref<engine::Rigidbody> m_rigidbody;
};

}  // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::FlockAgent::FollowMode, {"NORMAL", PXGameplay::FlockAgent::FollowMode::NORMAL},
                  {"DONT_MOVE_TOWARDS_LEADER", PXGameplay::FlockAgent::FollowMode::DONT_MOVE_TOWARDS_LEADER});
