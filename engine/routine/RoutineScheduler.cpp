/*
 * Drives started routines as tasks, each a chain of coroutine frames linked from the innermost
 * (leaf) through its parents to the root. Start runs the first step at once; after that
 * ResumeFrame and ResumeAfterPhysicsStep pick the tasks that are due and pass them to Step.
 * Stopping only marks a task that is executing, and its frames go once control is back in Step.
 * Stopped tasks stay in the list until Compact, so the resume loops can index it while routines
 * start and stop others.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine {

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineTask& RoutineScheduler::TaskOf(Routine::Handle h) { return *h.promise().task; }

// The task is listed before its first step, so StopAll called from inside that step finds it. A
// routine that finishes at once yields a handle that is already not running.
RoutineHandle RoutineScheduler::Start(Routine routine, const Behaviour* owner) {
    if (!routine.valid()) return {};
    auto task = std::make_shared<RoutineTask>();
    task->root = task->leaf = routine.release();
    // Awaitables find their task through the promise, so this must be set before the first resume.
    task->root.promise().task = task.get();
    task->owner = owner;
    task->physicsStepAtSuspend = m_physicsSteps;
    m_tasks.push_back(task);
    Step(task);
    return RoutineHandle(task);
}

// Goes from leaf to root, so an inner coroutine's locals are destroyed while the outer ones they
// may refer to still exist. The parent is read before destroy() because the promise lives in the
// frame. Must not be called while one of the frames is executing.
void RoutineScheduler::DestroyFrames(RoutineTask& task) {
    Routine::Handle h = task.leaf;
    while (h) {
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
    task.leaf = task.root = {};
}

// Resumes the leaf until the task waits, stops or ends. When A awaits B, the first resume returns
// with B as leaf and no wait set, so the loop runs B; when B finishes, A becomes the leaf again
// and continues in the same call.
void RoutineScheduler::Step(const std::shared_ptr<RoutineTask>& task) {
    task->running = true;
    while (!task->stopped) {
        task->wait = RoutineTask::Wait::None;
        task->predicate = nullptr;
        task->leaf.resume();
        if (task->stopped) break;
        if (!task->leaf.done()) {
            if (task->wait == RoutineTask::Wait::None) continue;  // a nested routine was started
            task->physicsStepAtSuspend = m_physicsSteps;
            break;
        }
        // Error and parent are copied out first, since both are lost with the frame.
        Routine::Handle finished = task->leaf;
        std::exception_ptr error = finished.promise().error;
        Routine::Handle parent = finished.promise().parent;
        finished.destroy();
        task->leaf = parent;
        if (!parent) task->root = {};
        // An exception ends the whole task: awaiting parents are destroyed, not resumed, so they
        // cannot catch it. The task's state is settled before reporting, because the rethrow
        // leaves the function from here.
        if (error) {
            task->stopped = true;
            DestroyFrames(*task);
            task->running = false;
            m_dirty = true;
            const Behaviour* owner = task->owner;
            if (owner) {
                World::Get().ReportHookException(*owner, "routine", error);
            } else if (World::Get().rethrowExceptions()) {
                std::rethrow_exception(error);
            }
            return;
        }
        if (!parent) task->stopped = true;
    }
    task->running = false;
    if (task->stopped) {
        DestroyFrames(*task);
        m_dirty = true;
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto task = handle.m_task.lock();
    if (!task || task->stopped) return;
    task->stopped = true;
    m_dirty = true;
    // Destroying an executing coroutine is undefined behaviour, so a routine that stops itself is
    // cleaned up by Step.
    if (!task->running) DestroyFrames(*task);
}

// A null owner matches the tasks started without one.
void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& task : m_tasks) {
        if (task->owner != owner || task->stopped) continue;
        task->stopped = true;
        m_dirty = true;
        if (!task->running) DestroyFrames(*task);
    }
}

// The counter makes each wait last for one new step: a task that suspended at count 7 resumes at
// 8, and if it waits again it is stamped 8 and skipped until 9.
void RoutineScheduler::ResumeAfterPhysicsStep() {
    ++m_physicsSteps;
    const std::size_t count = m_tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineTask> task = m_tasks[i];
        if (task->stopped || task->wait != RoutineTask::Wait::PhysicsStep) continue;
        if (task->physicsStepAtSuspend >= m_physicsSteps) continue;
        Step(task);
    }
    Compact();
}

void RoutineScheduler::ResumeFrame() {
    const int frame = Time::frameCount();
    // Tasks started during the loop land beyond this count; they have already run their first
    // step.
    const std::size_t count = m_tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because a routine that starts another can reallocate m_tasks during Step.
        std::shared_ptr<RoutineTask> task = m_tasks[i];
        if (task->stopped) continue;
        bool due = false;
        switch (task->wait) {
            case RoutineTask::Wait::NextFrame: due = frame > task->suspendFrame; break;
            case RoutineTask::Wait::GameTime:
                due = frame > task->suspendFrame && Time::timePrecise() >= task->until;
                break;
            case RoutineTask::Wait::RealTime:
                due = frame > task->suspendFrame && Time::unscaledTimePrecise() >= task->until;
                break;
            // Has no frame check, so a predicate set earlier in this frame can already be due.
            case RoutineTask::Wait::Predicate: due = task->predicate && task->predicate(); break;
            case RoutineTask::Wait::PhysicsStep:
            case RoutineTask::Wait::None: break;
        }
        if (due) Step(task);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!m_dirty) return;
    // A task still running is kept; Step sets m_dirty again when it returns, so a later call
    // removes it.
    std::erase_if(m_tasks, [](const std::shared_ptr<RoutineTask>& t) { return t->stopped && !t->running; });
    m_dirty = false;
}

std::size_t RoutineScheduler::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& t) { return !t->stopped; }));
}

void RoutineScheduler::Clear() {
    for (auto& task : m_tasks) {
        task->stopped = true;
        // A running task outlives the clear through the reference held by Step's caller, and Step
        // then destroys its frames.
        if (!task->running) DestroyFrames(*task);
    }
    m_tasks.clear();
    m_physicsSteps = 0;
    m_dirty = false;
}

}  // namespace engine
