#pragma once

#include <atomic>

namespace engine {

// The running program: anything may ask it to end; the frame loops (headless and windowed) stop
// after the frame in which it was asked. Quit() is safe in a signal handler.
class Application {
public:
    static void Quit() { s_quitRequested.store(true); }
    static bool quitRequested() { return s_quitRequested.load(); }
    static void ResetQuit() { s_quitRequested.store(false); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free, "Quit() must stay async-signal-safe");
    static inline std::atomic<bool> s_quitRequested{false};
};

}  // namespace engine
