#pragma once

namespace engine {

// Frame clock. Game time is scaled by timeScale; unscaled values follow the real (or, headless,
// the fixed) frame step. Only the frame loop advances it.
class Time {
public:
    static float deltaTime() { return s_deltaTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float fixedDeltaTime() { return s_fixedDeltaTime; }
    static float timeScale() { return s_timeScale; }
    static float time() { return static_cast<float>(s_time); }
    static float unscaledTime() { return static_cast<float>(s_unscaledTime); }
    static float fixedTime() { return static_cast<float>(s_fixedTime); }
    static float timeSinceLevelLoad() { return static_cast<float>(s_time - s_levelLoadTime); }
    static int frameCount() { return s_frameCount; }
    // Double-precision clocks for timers that must not drift over long sessions.
    static double timePrecise() { return s_time; }
    static double unscaledTimePrecise() { return s_unscaledTime; }
    // True while FixedUpdate and the physics step run; deltaTime() then reads the fixed step.
    static bool inFixedTimeStep() { return s_inFixedStep; }

    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
    static void SetFixedDeltaTime(float step) { s_fixedDeltaTime = step; }

    // Called by the frame loop.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void MarkLevelLoaded() { s_levelLoadTime = s_time; }
    static void Reset();

private:
    static inline float s_deltaTime = 0.0f;
    static inline float s_frameDeltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline float s_timeScale = 1.0f;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline double s_fixedTime = 0.0;
    static inline double s_levelLoadTime = 0.0;
    static inline int s_frameCount = 0;
    static inline bool s_inFixedStep = false;
};

}  // namespace engine
