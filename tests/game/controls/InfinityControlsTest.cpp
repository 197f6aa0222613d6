/*
 * Tests the drag controls on a lone body with no level around it. Drag presses, moves and then
 * runs physics while the pointer stays down, after which a test reads the drag direction, the
 * velocity or the rotation. Screen drags map to the ground plane: right is +x and up is +z.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/controls/InfinityControls.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class InfinityControlsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::GameObject* cameraObject = Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        engine::GameObject* runner = Create("Runner");
        m_body = runner->AddComponent<engine::Rigidbody>();
        // Without gravity or a floor, the velocity comes only from the controls' push.
        m_body->SetUseGravity(false);
        m_controls = runner->AddComponent<InfinityControls>();
    }

    // Presses at `from`, drags to `to` and keeps holding for `steps` physics steps.
    void Drag(Vector2 from, Vector2 to, int steps) {
        PressPointer(from);
        // A frame between press and move lets the press position register as the start of the
        // drag.
        Step();
        MovePointer(to);
        StepPhysics(steps);
    }

    engine::Rigidbody* m_body = nullptr;
    InfinityControls* m_controls = nullptr;
};

TEST_F(InfinityControlsTest, PressWithoutMovementGivesNoForce) {
    Drag({400, 300}, {400, 300}, 10);
    EXPECT_EQ(m_controls->GetMoveDirecrtion(), Vector3::zero());
    EXPECT_EQ(m_body->velocity(), Vector3::zero());
    EXPECT_EQ(m_controls->transform().rotation(), engine::Quaternion::identity());
}

TEST_F(InfinityControlsTest, DragDirectionIsUnitOnTheGroundPlane) {
    Drag({400, 300}, {400, 500}, 1);
    // A 200 pixel drag up becomes (0, 0, 1): the length is dropped and screen up turns into +z.
    const Vector3 up = m_controls->GetMoveDirecrtion();
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(up.y, 0.0f);
    EXPECT_NEAR(up.z, 1.0f, 1e-5f);
    ReleasePointer();
    Step();
    EXPECT_EQ(m_controls->GetMoveDirecrtion(), Vector3::zero());
}

TEST_F(InfinityControlsTest, ForceDoesNotGrowWithTheDragLength) {
    Drag({400, 300}, {420, 300}, 5);
    const Vector3 shortDrag = m_body->velocity();
    ReleasePointer();
    Step();
    // Both drags must start from rest, or the speed left over from the first would add to the
    // second.
    m_body->SetVelocity(Vector3::zero());
    // This drag covers 1100 pixels against 20 before, over the same 5 steps, and must give the
    // same speed.
    Drag({100, 300}, {1200, 300}, 5);
    const Vector3 longDrag = m_body->velocity();
    EXPECT_GT(shortDrag.x, 0.0f);
    EXPECT_NEAR(longDrag.x, shortDrag.x, 1e-6f);
    EXPECT_NEAR(longDrag.z, 0.0f, 1e-6f);
}

TEST_F(InfinityControlsTest, InvertPushesAgainstTheDragAndFacesThePush) {
    m_controls->SetDirection(InfinityControls::Direction::INVERT);
    m_controls->SetSetLookAt(true);
    // One step makes only part of the turn, so 40 are run to let the facing settle within the 1e-3
    // tolerance.
    Drag({400, 300}, {600, 300}, 40);
    EXPECT_LT(m_body->velocity().x, 0.0f);
    const Vector3 forward = m_controls->transform().forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-3f);
}

TEST_F(InfinityControlsTest, LookAtTurnsPartWayEachStep) {
    m_controls->SetSetLookAt(true);
    // The drag is read in Update, after that frame's physics step: the second step pushes once.
    Drag({400, 300}, {600, 300}, 2);
    // Half of the 90 degree turn towards +x in one step.
    EXPECT_NEAR(engine::Quaternion::Angle(m_controls->transform().rotation(), engine::Quaternion::identity()), 45.0f,
                0.1f);
}

}  // namespace
