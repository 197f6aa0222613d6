/*
 * Reads a small scene from JSON, instantiates it and steers the resulting joystick, to show that
 * stored settings reach the components and take effect. The values differ from those the other
 * joystick tests rely on, so a setting that was not read would change the result.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "framework/gameplay/input/TouchArea.h"
#include "framework/gameplay/input/VirtualJoystick.h"
#include "framework/input/JoystickFixture.h"

namespace {

class JoystickContentTest : public input_tests::TouchScreenTest {};

TEST_F(JoystickContentTest, JoystickAndTouchAreaSettingsReadFromContent) {
    UseScreen(1000, 1000);
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Main", "components": [{"type": "Canvas"}]},
        {"id": 2, "name": "TouchArea", "parent": 1,
         "components": [{"type": "TouchArea", "m_workInScreenTransition": true}]},
        {"id": 3, "name": "GameManager", "parent": 1, "components": [{"type": "VirtualJoystick",
            "m_followDistance": 0.2, "m_deadZone": 0.1, "m_factor": 3,
            "m_canvas": {"component": 1, "type": "Canvas"}}]}]})");
    const auto roots = engine::SceneReader::ReadObjects(document, "inline main");
    engine::GameObject* main = engine::Instantiate(*roots.front());
    auto* joystick = main->GetComponentInChildren<PXGameplay::VirtualJoystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->m_canvas.Get(), main->GetComponent<engine::Canvas>()) << "remapped to the copy";
    EXPECT_FLOAT_EQ(joystick->m_followDistance, 0.2f);
    EXPECT_TRUE(main->GetComponentInChildren<PXGameplay::TouchArea>()->workInScreenTransition());

    auto* player = Create("Player")->AddComponent<input_tests::RecordingControllable>();
    joystick->RegisterControllable(player);
    PressPointer({100, 500});
    Step();
    // The press is sent by hand once the pointer already rests at x 100, which becomes the
    // joystick's centre.
    PXGameplay::TouchArea::SendInputEvent(PXGameplay::TouchArea::PressType::DOWN);
    MovePointer({200, 500});  // 0.1: still inside the dead zone of 0.1
    Step();
    MovePointer({250, 500});  // 0.15 x 3
    Step();
    // The move to 200 adds no call, which leaves the start and one change.
    ASSERT_EQ(player->calls.size(), 2u);
    EXPECT_EQ(player->calls[0].kind, "start");
    // (250 - 100) / 1000 is 0.15, and the factor of 3 makes it 0.45. The move stays under the
    // follow distance of 0.2, so the centre does not shift.
    EXPECT_NEAR(player->calls[1].offset.x, 0.45f, 1e-5f);
}

}  // namespace
