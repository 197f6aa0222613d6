/*
 * Drains SDL's event queue once per Poll and passes what matters to the sink as WindowEvents.
 * Mouse and touch input both go through Pointer, which turns the pointer's key into a finger
 * index; controller events go to the rumble object instead. Positions are converted with m_space,
 * which must match the window's current size.
 */
#include "engine/platform/SdlEventPump.h"

#include <SDL.h>

#include "engine/input/Cursor.h"
#include "engine/platform/SdlControllerRumble.h"
#include "engine/platform/SdlWindow.h"

namespace engine::platform {

void SdlEventPump::Poll() {
    // SDL is called only when the wanted state differs from the last one applied.
    if (Cursor::visible() != m_cursorShown) {
        m_cursorShown = Cursor::visible();
        SDL_ShowCursor(m_cursorShown ? SDL_ENABLE : SDL_DISABLE);
    }
    m_space = m_window.pointerSpace();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void SdlEventPump::Pointer(WindowEvent::Kind kind, const PointerKey& key, Vector2 position) {
    using Kind = WindowEvent::Kind;
    std::optional<int> finger;
    // Only a press claims an index and only a release frees it; a move just looks it up.
    if (kind == Kind::PointerDown) finger = m_slots.Press(key);
    else if (kind == Kind::PointerUp) finger = m_slots.Release(key);
    else finger = m_slots.Find(key);
    // A mouse moving with no button down still moves finger 0 when nothing else holds it.
    if (!finger && kind == Kind::PointerMove && key == PointerKey::Mouse() && !m_slots.held(0)) finger = 0;
    // Dropped here are a press when every index is held, a release or touch move of a pointer that
    // holds none, and a hovering mouse while another pointer holds finger 0.
    if (!finger) return;
    WindowEvent out;
    out.kind = kind;
    out.finger = *finger;
    out.position = position;
    m_sink.Apply(out);
}

void SdlEventPump::Handle(const SDL_Event& event) {
    using Kind = WindowEvent::Kind;
    auto simple = [this](Kind kind) {
        WindowEvent out;
        out.kind = kind;
        m_sink.Apply(out);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events already carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            Pointer(event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, PointerKey::Mouse(),
                    m_space.FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Pointer(Kind::PointerMove, PointerKey::Mouse(),
                    m_space.FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Kind kind = event.type == SDL_FINGERDOWN ? Kind::PointerDown
                              : event.type == SDL_FINGERUP ? Kind::PointerUp
                                                           : Kind::PointerMove;
            // The touch device and finger ids together form the key, so equal finger ids on two
            // devices stay apart.
            Pointer(kind, {event.tfinger.touchId, event.tfinger.fingerId},
                    m_space.FromNormalized(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_KEYDOWN:
            // Ignoring repeats makes a held key give one Back. SDLK_AC_BACK is what Android's back
            // button sends.
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                simple(Kind::Back);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Pointer events later in the same queue must be converted with the new size,
                    // so this does not wait for the next Poll.
                    m_space = m_window.pointerSpace();
                    WindowEvent out;
                    out.kind = Kind::Resized;
                    out.width = m_space.drawableWidth;
                    out.height = m_space.drawableHeight;
                    m_sink.Apply(out);
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST: simple(Kind::FocusLost); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: simple(Kind::FocusGained); break;
                case SDL_WINDOWEVENT_MINIMIZED: simple(Kind::Minimised); break;
                case SDL_WINDOWEVENT_RESTORED: simple(Kind::Restored); break;
                // SDL also sends SDL_QUIT when the last window closes, so the sink can get
                // CloseRequested twice for one close.
                case SDL_WINDOWEVENT_CLOSE: simple(Kind::CloseRequested); break;
                default: break;
            }
            break;
        case SDL_QUIT: simple(Kind::CloseRequested); break;
        // For an added controller `which` is a device index; for a removed one it is an instance
        // id.
        case SDL_CONTROLLERDEVICEADDED: m_rumble.DeviceAdded(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: m_rumble.DeviceRemoved(event.cdevice.which); break;
        default: break;
    }
}

}  // namespace engine::platform
