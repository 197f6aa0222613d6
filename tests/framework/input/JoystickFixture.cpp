/*
 * Builds the touch screen that the joystick tests share and turns pointer actions into whole
 * frames. UseScreen has to run first, since AddTouchArea parents its object to the canvas and
 * takes its size from the stored screen size.
 */
#include "framework/input/JoystickFixture.h"

#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace input_tests {

std::vector<std::string> RecordingControllable::Kinds() const {
    std::vector<std::string> kinds;
    for (const Call& call : calls) kinds.push_back(call.kind);
    return kinds;
}

// Swapping with an empty list hands over the calls and clears the record in one step, so the next
// take holds only newer calls.
std::vector<RecordingControllable::Call> RecordingControllable::TakeCalls() {
    std::vector<Call> taken;
    taken.swap(calls);
    return taken;
}

void TouchScreenTest::UseScreen(int width, int height) {
    engine::Screen::SetSize(width, height);
    m_screen = engine::Vector2(static_cast<float>(width), static_cast<float>(height));
    Create("EventSystem")->AddComponent<engine::EventSystem>();
    m_canvasObject = Create("Canvas");
    m_canvasObject->AddComponent<engine::RectTransform>();
    m_canvas = m_canvasObject->AddComponent<engine::Canvas>();
}

PXGameplay::TouchArea* TouchScreenTest::AddTouchArea(const std::string& name) {
    engine::GameObject* area = Create(name, m_canvasObject);
    area->AddComponent<engine::RectTransform>()->SetSizeDelta(m_screen);
    area->AddComponent<engine::Image>();
    return area->AddComponent<PXGameplay::TouchArea>();
}

// The pointer is changed before the frame runs, so that frame already sees the new state. MoveTo
// and Release keep the same order.
void TouchScreenTest::Press(engine::Vector2 at) {
    PressPointer(at);
    Step();
}

void TouchScreenTest::MoveTo(engine::Vector2 at) {
    MovePointer(at);
    Step();
}

void TouchScreenTest::Release() {
    ReleasePointer();
    Step();
}

}  // namespace input_tests
