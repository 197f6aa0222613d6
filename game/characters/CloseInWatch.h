#pragma once

class Character;

// Tells a fight that has stalled (bars or a wall between the fighter and its target, or the two
// held just at the edge of reach) from one that is going on: a fight goes on while the target
// loses health or the fighter gets closer to it.
class CloseInWatch {
public:
    static constexpr float GIVE_UP_SECONDS = 3.0f;
    static constexpr float MIN_CLOSE_IN = 0.1f;

    // True once, for GIVE_UP_SECONDS, `target` has lost no health and the fighter has come no
    // MIN_CLOSE_IN closer to it. Another target starts the watch again.
    bool Stalled(const Character* target, float distance, float targetHealth, float dt) {
        if (target != m_target || targetHealth != m_targetHealth || distance < m_closest - MIN_CLOSE_IN) {
            m_target = target;
            m_targetHealth = targetHealth;
            m_closest = distance;
            m_stalledFor = 0.0f;
            return false;
        }
        m_stalledFor += dt;
        return m_stalledFor >= GIVE_UP_SECONDS;
    }
    void Reset() { m_target = nullptr; }

private:
    const Character* m_target = nullptr;
    float m_targetHealth = 0.0f;
    float m_closest = 0.0f;
    float m_stalledFor = 0.0f;
};
