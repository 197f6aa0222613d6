/*
 * Holds the ownership rules of coroutine frames and the suspend side of each awaitable. An
 * awaitable only writes into the task what it waits for; RoutineScheduler reads that after the
 * resume returns and decides when to continue.
 */
#include "engine/routine/Routine.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

// A frame handed over with release() is no longer held here, so this destroys only coroutines the
// scheduler never took.
Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

// Ownership leaves the Routine first: the scheduler destroys the finished child before the
// awaiting coroutine continues, and the Routine's destructor would otherwise destroy it again.
void Routine::await_suspend(Handle awaiting) {
    Handle child = release();
    RoutineTask& task = RoutineScheduler::TaskOf(awaiting);
    child.promise().parent = awaiting;
    child.promise().task = &task;
    task.leaf = child;
    task.wait = RoutineTask::Wait::None;  // the scheduler runs the child's first step at once
}

bool RoutineHandle::running() const {
    auto task = m_task.lock();
    return task && !task->stopped;
}

namespace {
// The recorded frame number keeps ResumeFrame from continuing a frame or time wait within the same
// frame.
RoutineTask& Suspend(Routine::Handle h, RoutineTask::Wait wait) {
    RoutineTask& task = RoutineScheduler::TaskOf(h);
    task.wait = wait;
    task.suspendFrame = Time::frameCount();
    return task;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, RoutineTask::Wait::NextFrame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // At time 10.0 a wait of 0.5 is due from 10.5; zero or negative seconds still wait for a later
    // frame.
    Suspend(h, RoutineTask::Wait::GameTime).until = Time::timePrecise() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineTask::Wait::RealTime).until = Time::unscaledTimePrecise() + seconds;
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { Suspend(h, RoutineTask::Wait::PhysicsStep); }

void WaitUntil::await_suspend(Routine::Handle h) const {
    // Takes the heap predicate over and clears the pointer, so it is freed exactly once.
    std::unique_ptr<std::function<bool()>> owned(m_predicate);
    m_predicate = nullptr;
    RoutineTask& task = Suspend(h, RoutineTask::Wait::Predicate);
    if (owned) task.predicate = std::move(*owned);
}

}  // namespace engine
