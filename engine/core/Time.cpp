/*
 * Advances the shared game clock: BeginFrame must come first, as it saves the scaled step that
 * EndFixedStep restores after a fixed step has borrowed deltaTime().
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    s_unscaledDeltaTime = unscaledDelta;
    // At time scale 0.5 a step of 0.02 adds 0.01 to game time.
    s_frameDeltaTime = unscaledDelta * s_timeScale;
    s_deltaTime = s_frameDeltaTime;
    s_unscaledTime += unscaledDelta;
    s_time += s_frameDeltaTime;
    ++s_frameCount;
}

void Time::BeginFixedStep() {
    s_inFixedStep = true;
    s_deltaTime = s_fixedDeltaTime;
    s_fixedTime += s_fixedDeltaTime;
}

void Time::EndFixedStep() {
    s_inFixedStep = false;
    s_deltaTime = s_frameDeltaTime;
}

void Time::Reset() {
    s_deltaTime = s_frameDeltaTime = s_unscaledDeltaTime = 0.0f;
    s_fixedDeltaTime = 0.02f;
    s_timeScale = 1.0f;
    s_time = s_unscaledTime = s_fixedTime = s_levelLoadTime = 0.0;
    s_frameCount = 0;
    s_inFixedStep = false;
}

}  // namespace engine
