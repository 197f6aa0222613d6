/*
 * Routes each window event to Input or Screen, or folds it into the flags kept here. Focus and
 * minimising are tracked apart, and UpdatePause derives one pause state from both.
 */
#include "engine/platform/WindowEvents.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/PlayerLoop.h"

namespace engine::platform {

void WindowEventSink::Apply(const WindowEvent& event) {
    using Kind = WindowEvent::Kind;
    switch (event.kind) {
        case Kind::PointerDown: Input::PointerDown(event.finger, event.position); break;
        case Kind::PointerMove: Input::PointerMove(event.finger, event.position); break;
        case Kind::PointerUp: Input::PointerUp(event.finger, event.position); break;
        case Kind::Back: Input::PressBack(); break;
        case Kind::Resized: Screen::SetSize(event.width, event.height); break;
        case Kind::FocusLost:
            m_focused = false;
            UpdatePause();
            break;
        case Kind::FocusGained:
            m_focused = true;
            UpdatePause();
            break;
        case Kind::Minimised:
            m_minimised = true;
            UpdatePause();
            break;
        case Kind::Restored:
            m_minimised = false;
            UpdatePause();
            break;
        case Kind::CloseRequested: m_quitRequested = true; break;
    }
}

void WindowEventSink::UpdatePause() {
    // Minimised then FocusLost sends one pause; Restored alone keeps it, as focus is still
    // missing, and FocusGained then ends it.
    const bool paused = m_minimised || !m_focused;
    if (paused == m_paused) return;
    // Stored before the call, so paused() already gives the new state while PlayerLoop passes it
    // on.
    m_paused = paused;
    PlayerLoop::Pause(paused);
}

}  // namespace engine::platform
