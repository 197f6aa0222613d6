/*
 * Drives a frame by calling the world, the routine scheduler and the plugged-in systems in a fixed
 * sequence. Systems, the step limit and the fixed-step accumulator live in one state object shared
 * by all calls. Time too short for a whole fixed step carries over to the next frame.
 */
#include "engine/scene/PlayerLoop.h"

#include <array>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct LoopState {
    std::array<PlayerLoop::System, static_cast<std::size_t>(FrameStage::Count)> systems;
    double accumulator = 0.0;
    int maxFixedSteps = 8;
    std::vector<std::function<void()>> resetListeners;
};

LoopState& L() {
    static LoopState state;
    return state;
}

void Run(FrameStage stage) {
    // A stage without a system is simply skipped.
    if (auto& system = L().systems[static_cast<std::size_t>(stage)]) system();
}

}  // namespace

void PlayerLoop::SetSystem(FrameStage stage, System system) {
    L().systems[static_cast<std::size_t>(stage)] = std::move(system);
}

// Values below 1 become 1, so a due fixed step can still run.
void PlayerLoop::SetMaxFixedStepsPerFrame(int steps) { L().maxFixedSteps = steps < 1 ? 1 : steps; }

void PlayerLoop::ResetClock() { L().accumulator = 0.0; }

void PlayerLoop::Frame(float unscaledDeltaTime) {
    World& world = World::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();
    Time::BeginFrame(unscaledDeltaTime);

    SceneManager::ProcessPendingLoads();

    Run(FrameStage::Input);
    Input::Update();
    Run(FrameStage::UIEvents);

    LoopState& l = L();
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next frame.
    l.accumulator += static_cast<double>(Time::deltaTime());
    const double step = Time::fixedDeltaTime();
    // A little slack so that steps due at exactly a frame boundary are not lost to rounding.
    for (int n = 0; step > 0.0 && l.accumulator + 1e-7 >= step && n < l.maxFixedSteps; ++n) {
        Time::BeginFixedStep();
        world.RunStarts();
        world.RunFixedUpdate();
        Run(FrameStage::PhysicsStep);
        routines.ResumeAfterPhysicsStep();
        Time::EndFixedStep();
        l.accumulator -= step;
    }
    // After a long stall the backlog is dropped. With a step of 0.02 and a limit of 8, a frame of
    // 1.0 runs 0.16 and clears the remaining 0.84; a frame of 0.30 leaves 0.14, which is within
    // the limit and kept.
    if (l.accumulator > step * l.maxFixedSteps) l.accumulator = 0.0;
    // A step taken on the slack can leave a tiny negative remainder.
    if (l.accumulator < 0.0) l.accumulator = 0.0;

    world.RunStarts();
    world.RunUpdate();

    Run(FrameStage::Network);
    routines.ResumeFrame();

    Run(FrameStage::Animation);
    world.RunLateUpdate();
    Run(FrameStage::Cameras);

    Run(FrameStage::Audio);
    Run(FrameStage::Render);

    world.EndOfFrame();
    SceneManager::ProcessPendingUnloads();
    // Runs again for any destroys put off while the scenes were unloading.
    world.EndOfFrame();
}

void PlayerLoop::Pause(bool paused) { World::Get().SendApplicationPause(paused); }

void PlayerLoop::Quit() { World::Get().SendApplicationQuit(); }

void ResetEngine() {
    World::Get().Clear();
    SceneManager::Clear();
    Resources::Clear();
    Assets::ClearCache();
    RoutineScheduler::Get().Clear();
    Time::Reset();
    Input::Reset();
    Screen::SetGameViewAspect(0.0f);
    Application::ResetQuit();
    PlayerLoop::ResetClock();
    // Listeners run last, when the rest is already cleared. They stay registered, as do the stage
    // systems and the step limit.
    for (const auto& listener : L().resetListeners) listener();
}

void AddEngineResetListener(std::function<void()> listener) { L().resetListeners.push_back(std::move(listener)); }

}  // namespace engine
