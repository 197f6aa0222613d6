#pragma once

#include <functional>

namespace engine {

// The points of the frame where engine modules plug in their work.
enum class FrameStage { Input, UIEvents, PhysicsStep, Network, Animation, Cameras, Audio, Render, Count };

// Runs one frame in the fixed order every module relies on:
//  1. scene loads asked for last frame take effect     5. routines: next frame, seconds, predicates
//  2. input, then UI pointer events                    6. animators advance
//  3. fixed steps: FixedUpdate, physics, callbacks,    7. LateUpdate, then the camera brains
//     routines waiting for the physics step            8. audio clock, render
//  4. Start for new behaviours, then Update            9. deferred destroys, then scene unloads
class PlayerLoop {
public:
    using System = std::function<void()>;
    // One system per stage; setting it again replaces it (a test can stub one out).
    static void SetSystem(FrameStage stage, System system);
    static void Frame(float unscaledDeltaTime);

    // Application pause (window minimised, focus lost) and quit reach every behaviour.
    static void Pause(bool paused);
    static void Quit();

    // Upper bound on fixed steps run in one frame, so a long stall cannot snowball.
    static void SetMaxFixedStepsPerFrame(int steps);
    // Forgets the accumulated fixed-step time (a fresh engine).
    static void ResetClock();
};

// Tears down every object, scene, routine and cache and rewinds the clock: a fresh engine.
// No hooks run for the objects; process-wide services that hold on to them register a listener
// to forget them too.
void ResetEngine();
void AddEngineResetListener(std::function<void()> listener);

}  // namespace engine
