#pragma once

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace PXGameplay {

class PatternMovement;

// Plays the movements of its object one after another for ever, forwards or ping-ponging, each
// starting with the time the previous one ran past its end.
class Pattern : public engine::Behaviour {
public:
    void PlayPattern() { PlayNext(); }
    void PlayNext();
    void Play();
    void StopPattern();

    int current() const { return m_current; }
    bool backwards() const { return m_backWards; }
    void SetPingPong(bool pingpong) { m_pingpong = pingpong; }
    void SetSpeedMultiplier(float multiplier) { m_speedMultiplier = multiplier; }
    void SetTimeOffset(float seconds) { m_timeOffset = seconds; }
    void SetPlayOnStart(bool play) { m_playOnStart = play; }

    void Awake() override;
    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    PatternMovement* CurrentMovement() const;
    // The time one round of the pattern takes: every movement once, or there and back.
    float RoundDuration() const;

    std::vector<engine::Ref<PatternMovement>> m_movements;
    int m_current = -1;
    bool m_backWards = false;
    float m_speedMultiplier = 1.0f;
    float m_timeOffset = 0.0f;
    bool m_pingpong = false;
    bool m_playOnStart = true;
    // A finished movement is handing its overshoot on, time this frame has already counted.
    bool m_handingOver = false;
};

}  // namespace PXGameplay
