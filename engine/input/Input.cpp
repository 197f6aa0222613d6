/*
 * Turns queued pointer events into per-frame state: sources append to s_events, Update drains it
 * into s_pointers, and the queries read only that result. A press is therefore not seen until the
 * next Update. Invalid fingers are dropped before queuing, which lets Update index the array
 * without a check.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

std::array<Input::Pointer, Input::kMaxPointers> Input::s_pointers{};
std::deque<Input::Event> Input::s_events;
bool Input::s_backQueued = false;
bool Input::s_back = false;

// Valid is tested first, so a bad button reads false without indexing the array.
bool Input::GetMouseButtonDown(int button) { return Valid(button) && s_pointers[button].down; }
bool Input::GetMouseButton(int button) { return Valid(button) && s_pointers[button].held; }
bool Input::GetMouseButtonUp(int button) { return Valid(button) && s_pointers[button].up; }

Vector3 Input::pointerPosition(int finger) {
    if (!Valid(finger)) return Vector3::zero();
    return Vector3(s_pointers[finger].position.x, s_pointers[finger].position.y, 0.0f);
}

int Input::pointersDown() {
    return static_cast<int>(
        std::count_if(s_pointers.begin(), s_pointers.end(), [](const Pointer& p) { return p.held; }));
}

void Input::PointerDown(int finger, Vector2 position) {
    if (Valid(finger)) s_events.push_back({Event::Kind::Down, finger, position});
}
void Input::PointerMove(int finger, Vector2 position) {
    if (Valid(finger)) s_events.push_back({Event::Kind::Move, finger, position});
}
void Input::PointerUp(int finger, Vector2 position) {
    if (Valid(finger)) s_events.push_back({Event::Kind::Up, finger, position});
}
void Input::PointerUp(int finger) {
    if (Valid(finger)) s_events.push_back({Event::Kind::Up, finger, std::nullopt});
}

void Input::Update() {
    // down and up last for one Update; held stays until a release.
    for (auto& p : s_pointers) p.down = p.up = false;
    // Several PressBack calls between updates make one back press.
    s_back = s_backQueued;
    s_backQueued = false;
    std::array<bool, kMaxPointers> changed{};
    std::deque<Event> later;
    while (!s_events.empty()) {
        Event e = s_events.front();
        s_events.pop_front();
        Pointer& p = s_pointers[e.finger];
        const bool transition = e.kind != Event::Kind::Move;
        if (changed[e.finger]) {
            // This finger already pressed or released this frame: the rest waits for the next one.
            later.push_back(e);
            continue;
        }
        // Moves queued ahead of a press count in this frame; those after it wait, so position
        // stays where the press happened.
        if (e.position) p.position = *e.position;
        if (!transition) continue;
        // A press while already held does not use up the finger's one change for this frame.
        if (e.kind == Event::Kind::Down && !p.held) {
            p.held = p.down = true;
            changed[e.finger] = true;
        } else if (e.kind == Event::Kind::Up && p.held) {
            p.held = false;
            p.up = true;
            changed[e.finger] = true;
        }
    }
    // Down, Up, Down queued at once for one free finger thus take three updates, in order.
    s_events = std::move(later);
}

void Input::Reset() {
    // Held pointers are let go without an up frame.
    s_pointers = {};
    s_events.clear();
    s_back = s_backQueued = false;
}

}  // namespace engine
