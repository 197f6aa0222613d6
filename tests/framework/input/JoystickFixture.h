#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/ComponentBase.h"
#include "engine/ui/Canvas.h"
#include "framework/gameplay/input/IJoyControllable.h"
#include "framework/gameplay/input/IOffsetControllable.h"
#include "framework/gameplay/input/TouchArea.h"
#include "support/HeadlessFixture.h"

namespace input_tests {

// Records the control calls it receives, in order.
class RecordingControllable : public engine::Behaviour,
                              public PXGameplay::IJoyControllable,
                              public PXGameplay::IOffsetControllable {
public:
    struct Call {
        std::string kind;  // "start", "changed" or "stop"
        engine::Vector2 offset{0, 0};
    };
    void ControlChanged(engine::Vector2 offset) override { calls.push_back({"changed", offset}); }
    void ControlStop() override { calls.push_back({"stop", {0, 0}}); }
    void ControlStart() override { calls.push_back({"start", {0, 0}}); }

    std::vector<std::string> Kinds() const;
    std::vector<Call> TakeCalls();

    std::vector<Call> calls;
};

// A screen-space canvas covering a screen of the given size with one full-screen touch area, and an
// event system to deliver presses to it.
class TouchScreenTest : public testing_support::HeadlessTest {
protected:
    void UseScreen(int width, int height);
    PXGameplay::TouchArea* AddTouchArea(const std::string& name);

    // Finger 0 pressed, moved or released, and one frame run.
    void Press(engine::Vector2 at);
    void MoveTo(engine::Vector2 at);
    void Release();

    engine::GameObject* m_canvasObject = nullptr;
    engine::Canvas* m_canvas = nullptr;
    engine::Vector2 m_screen{0, 0};
};

}  // namespace input_tests
