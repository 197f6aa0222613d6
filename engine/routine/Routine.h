#pragma once

#include "engine/routine/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineTask;

// A timed routine: a C++20 coroutine that suspends on the awaitables below. It is lazy until a
// behaviour (or the scheduler directly) starts it; the first step then runs at once, inside the
// start call. Awaiting another Routine runs it to completion before continuing.
class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        co::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }
    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

    // co_await a routine: it becomes the running step of the same task.
    bool await_ready() const noexcept { return !m_handle; }
    void await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

// Identifies a started routine so it can be stopped; empty when the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : m_task(std::move(task)) {}
    std::weak_ptr<RoutineTask> m_task;
};

// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of game (scaled) time have passed.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of unscaled time have passed.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume right after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume on the first frame check where the predicate holds (checked once per frame, after Update;
// web requests are awaited this way).
//
// The awaitable is trivially destructible on purpose: g++ 12 may destroy a temporary awaitable of a
// co_await expression twice, so the predicate lives on the heap until the routine takes it over.
// Each WaitUntil is awaited once.
class WaitUntil {
public:
    template <class Predicate>
    WaitUntil(Predicate&& predicate) : m_predicate(new std::function<bool()>(std::forward<Predicate>(predicate))) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    mutable std::function<bool()>* m_predicate;
};

}  // namespace engine
