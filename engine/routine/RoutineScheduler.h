#pragma once

#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

// One started routine: its innermost running coroutine, what it waits for, and its owner.
struct RoutineTask {
    enum class Wait { None, NextFrame, GameTime, RealTime, PhysicsStep, Predicate };

    Routine::Handle root;
    Routine::Handle leaf;
    const Behaviour* owner = nullptr;
    Wait wait = Wait::None;
    double until = 0.0;
    int suspendFrame = 0;
    std::uint64_t physicsStepAtSuspend = 0;
    std::function<bool()> predicate;
    bool running = false;  // inside a resume: stopping then only marks it
    bool stopped = false;
};

// Runs every routine of the process: the frame loop resumes them at their points of the frame.
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineHandle Start(Routine routine, const Behaviour* owner);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour* owner);

    // Frame loop entry points.
    void ResumeAfterPhysicsStep();
    void ResumeFrame();

    std::size_t activeCount() const;
    void Clear();

    // Used by the awaitables.
    static RoutineTask& TaskOf(Routine::Handle h);

private:
    void Step(const std::shared_ptr<RoutineTask>& task);
    static void DestroyFrames(RoutineTask& task);
    void Compact();

    std::vector<std::shared_ptr<RoutineTask>> m_tasks;
    std::uint64_t m_physicsSteps = 0;
    bool m_dirty = false;
};

}  // namespace engine
