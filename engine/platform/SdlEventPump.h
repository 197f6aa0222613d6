#pragma once

#include "engine/platform/PointerSlots.h"
#include "engine/platform/WindowEvents.h"

union SDL_Event;

namespace engine::platform {

class SdlControllerRumble;
class SdlWindow;

// Drains SDL's event queue once per frame and hands each event, in engine terms, to the sink: the
// left mouse button and every touch finger as pointers, Escape (and the Android back key) as the
// back action, window focus, minimising, resizing and closing. Controllers coming and going go to
// the rumble. It also shows or hides the mouse cursor as engine::Cursor asks.
class SdlEventPump {
public:
    SdlEventPump(SdlWindow& window, WindowEventSink& sink, SdlControllerRumble& rumble)
        : m_window(window), m_sink(sink), m_rumble(rumble) {}

    void Poll();

private:
    void Handle(const SDL_Event& event);
    void Pointer(WindowEvent::Kind kind, const PointerKey& key, Vector2 position);

    SdlWindow& m_window;
    WindowEventSink& m_sink;
    SdlControllerRumble& m_rumble;
    PointerSlots m_slots;
    PointerSpace m_space;
    bool m_cursorShown = true;
};

}  // namespace engine::platform
