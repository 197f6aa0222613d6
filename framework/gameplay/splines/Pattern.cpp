/*
 * Chains the movements of one object: Awake collects them, PlayNext picks the next index and Play
 * starts that movement with a callback that leads back to PlayNext. The time a movement ran past
 * its end travels through m_timeOffset into the next one, so the chain keeps its pace whatever the
 * frame rate.
 */
#include "framework/gameplay/splines/Pattern.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/gameplay/splines/PatternMovement.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(Pattern, "Pattern");

void Pattern::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_backWards", m_backWards);
    f("m_speedMultiplier", m_speedMultiplier);
    f("m_timeOffset", m_timeOffset);
    f("m_pingpong", m_pingpong);
    f("m_playOnStart", m_playOnStart);
}

void Pattern::Awake() {
    m_movements.clear();
    for (PatternMovement* movement : GetComponents<PatternMovement>()) m_movements.emplace_back(movement);
}

void Pattern::Start() {
    if (m_playOnStart) PlayNext();
}

PatternMovement* Pattern::CurrentMovement() const {
    if (m_current < 0 || m_current >= static_cast<int>(m_movements.size())) return nullptr;
    return m_movements[static_cast<std::size_t>(m_current)].Get();
}

// With three movements and ping-pong the order is 0, 1, 2, 2, 1, 0, 0, 1: the movement at each
// turn plays again in the other direction. Without ping-pong the index wraps from 2 to 0.
void Pattern::PlayNext() {
    const int count = static_cast<int>(m_movements.size());
    if (count == 0) return;
    if (m_backWards) {
        --m_current;
        if (m_current < 0) {
            m_current = 0;
            m_backWards = false;
        }
    } else {
        ++m_current;
        if (m_current >= count) {
            if (m_pingpong) {
                m_current = count - 1;
                m_backWards = true;
            } else {
                m_current = 0;
            }
        }
    }
    Play();
}

float Pattern::RoundDuration() const {
    float total = 0.0f;
    for (const auto& movement : m_movements)
        if (const PatternMovement* alive = movement.Get()) total += alive->Duration();
    // With ping-pong a round goes there and back, playing every movement twice.
    return m_pingpong ? 2.0f * total : total;
}

// An offset beyond the current movement is used up by walking on: with durations 1 and 2, an
// offset of 1.5 skips the first and starts the second at 0.5.
void Pattern::Play() {
    PatternMovement* movement = CurrentMovement();
    if (movement == nullptr) return;
    const float duration = movement->Duration();
    if (m_timeOffset < 0.0f || m_timeOffset >= duration) {
        const float round = RoundDuration();
        // PlayNext and Play call each other, so without any duration to use up the walk would
        // never end.
        if (!(round > 0.0f)) {
            engine::Log::Error("Pattern on \"" + gameObject().name() +
                               "\" stops: no movement has a duration left to play");
            return;
        }
        // A whole round brings the pattern back to where it is; skipping rounds in one go keeps the
        // walk below to one round however large the carried time.
        if (std::abs(m_timeOffset) >= round) m_timeOffset = std::fmod(m_timeOffset, round);
        if (m_timeOffset < 0.0f && duration > 0.0f) {
            m_timeOffset += duration;
            --m_current;
        } else {
            m_timeOffset -= duration;
        }
        PlayNext();
        return;
    }
    auto next = [this](float overshoot) {
        m_timeOffset = overshoot;
        m_handingOver = true;
        PlayNext();
        m_handingOver = false;
    };
    if (m_backWards) {
        movement->PlayBackwards(next, m_timeOffset, m_speedMultiplier);
    } else {
        movement->Play(next, m_timeOffset, m_speedMultiplier);
    }
    // The overshoot already holds this frame's time; an Update of the new movement later in the
    // same frame would count it twice.
    if (m_handingOver) movement->HoldUntilNextFrame();
}

void Pattern::StopPattern() {
    if (PatternMovement* movement = CurrentMovement()) movement->Stop(false);
}

}  // namespace PXGameplay
