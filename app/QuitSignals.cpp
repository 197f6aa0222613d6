#include "QuitSignals.h"

#include <csignal>

#include "engine/scene/Application.h"

namespace {

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t s_received = 0;

// Only async-signal-safe work: two lock-free stores. The frame loop polls the quit request.
void RequestQuit(int signal) {
    s_received = signal;
    engine::Application::Quit();
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = RequestQuit;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep a save in progress from failing with EINTR; the handler goes
    // back to the default after one signal, so a second one ends a game that does not stop.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : QUIT_SIGNALS) sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

int QuitSignalReceived() { return s_received; }

const char* QuitSignalName(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        case SIGQUIT: return "SIGQUIT";
        default: return "a signal";
    }
}
