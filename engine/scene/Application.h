#pragma once

namespace engine {

// The running program: anything may ask it to end; the frame loops (headless and windowed) stop
// after the frame in which it was asked.
class Application {
public:
    static void Quit() { s_quitRequested = true; }
    static bool quitRequested() { return s_quitRequested; }
    static void ResetQuit() { s_quitRequested = false; }

private:
    static inline bool s_quitRequested = false;
};

}  // namespace engine
