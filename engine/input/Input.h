#pragma once

#include <array>
#include <deque>
#include <optional>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// Pointers as fingers 0..kMaxPointers-1 (the mouse is finger 0), in screen pixels with the origin
// bottom-left and y up. Sources (the window, a test script, autoplay) queue presses, moves and
// releases; the frame's input stage takes at most one press or release per finger each frame, so a
// tap shorter than a frame still gives a down frame and an up frame.
class Input {
public:
    static constexpr int kMaxPointers = 10;

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Finger 0's position (x, y, 0).
    static Vector3 mousePosition() { return pointerPosition(0); }
    static Vector3 pointerPosition(int finger);
    static int pointersDown();

    // Source side.
    static void PointerDown(int finger, Vector2 position);
    static void PointerMove(int finger, Vector2 position);
    static void PointerUp(int finger, Vector2 position);
    static void PointerUp(int finger);

    // The input stage of the frame.
    static void Update();
    static void Reset();
    // Keys the desktop maps to system actions (Escape is the back action).
    static void PressBack() { s_backQueued = true; }
    static bool backPressed() { return s_back; }

private:
    struct Pointer {
        bool held = false;
        bool down = false;
        bool up = false;
        Vector2 position{0, 0};
    };
    struct Event {
        enum class Kind { Down, Move, Up } kind;
        int finger;
        std::optional<Vector2> position;  // none: wherever the finger is by then
    };
    static bool Valid(int finger) { return finger >= 0 && finger < kMaxPointers; }

    static std::array<Pointer, kMaxPointers> s_pointers;
    static std::deque<Event> s_events;
    static bool s_backQueued;
    static bool s_back;
};

}  // namespace engine
