#pragma once

#include "engine/core/Vector2.h"

namespace engine::platform {

// What a window back-end reports, already in engine terms: pointer positions in drawable pixels
// with the origin bottom-left, sizes in drawable pixels.
struct WindowEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        Back,
        Resized,
        FocusLost,
        FocusGained,
        Minimised,
        Restored,
        CloseRequested
    };
    Kind kind = Kind::PointerMove;
    int finger = 0;
    Vector2 position;
    int width = 0;
    int height = 0;
};

// Hands window events to the engine: pointers to Input, Escape to the back action, sizes to Screen,
// and the application's pause state to every behaviour. The application is paused while the window
// is minimised or unfocused; each change of that state is sent once, however many events lead to it.
// A close request is remembered for the run loop, which ends the frame loop and sends quit.
class WindowEventSink {
public:
    void Apply(const WindowEvent& event);

    bool paused() const { return m_paused; }
    bool quitRequested() const { return m_quitRequested; }

private:
    void UpdatePause();

    bool m_focused = true;
    bool m_minimised = false;
    bool m_paused = false;
    bool m_quitRequested = false;
};

}  // namespace engine::platform
