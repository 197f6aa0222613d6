/*
 * Runs a camera brain in a headless scene and checks the view it gives the real camera: which
 * virtual camera wins, when it cuts or blends to it, and how shakes and follow targets shape the
 * pose. A test changes priorities, activity or transforms, advances frames with Step, then reads
 * the camera. The last test builds the same components from JSON, so the serialized keys are
 * covered too.
 */
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Quaternion.h"
#include "engine/packages/vcam/CameraBrain.h"
#include "engine/packages/vcam/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::CameraBrain;
using engine::Quaternion;
using engine::Vector3;
using engine::VirtualCamera;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << actual;
}

// Moves a virtual camera in its own LateUpdate, as a camera rig does.
class LateMover : public engine::Behaviour {
public:
    // Must be set before the next frame, because LateUpdate dereferences it without a check.
    VirtualCamera* moved = nullptr;
    void LateUpdate() override { moved->transform().Translate({0, 0, 1}); }
};

// A real camera with a brain that blends over one second, and two virtual cameras.
class CameraBrainTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::GameObject* cameraObject = Create("Main Camera");
        m_camera = cameraObject->AddComponent<engine::Camera>();
        m_brain = cameraObject->AddComponent<CameraBrain>();
        // With a blend of one second, the frame lengths that tests pass to Step are also fractions
        // of the blend: 0.25 means a quarter.
        m_brain->SetDefaultBlend(1.0f);
        // The first outranks the second, 20 to 10, so tests raise the second to 30 to trigger a
        // switch. It is also created first, which matters for ties.
        m_first = MakeVirtualCamera("First", {0, 10, 0}, 20, 40.0f);
        m_second = MakeVirtualCamera("Second", {8, 10, 4}, 10, 80.0f);
    }

    VirtualCamera* MakeVirtualCamera(const std::string& name, Vector3 position, int priority, float fov) {
        engine::GameObject* go = Create(name);
        go->transform().SetPosition(position);
        auto* vcam = go->AddComponent<VirtualCamera>();
        vcam->SetPriority(priority);
        vcam->SetFieldOfView(fov);
        return vcam;
    }

    Vector3 cameraPosition() const { return m_camera->transform().position(); }

    engine::Camera* m_camera = nullptr;
    CameraBrain* m_brain = nullptr;
    VirtualCamera* m_first = nullptr;
    VirtualCamera* m_second = nullptr;
};

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAtOnceThenBlendsEasedToANewOne) {
    Step();
    EXPECT_EQ(m_brain->ActiveVirtualCamera(), m_first);
    EXPECT_FALSE(m_brain->IsBlending()) << "the first camera shown is a cut";
    ExpectNear(cameraPosition(), {0, 10, 0});
    EXPECT_FLOAT_EQ(m_camera->fieldOfView(), 40.0f);

    m_second->SetPriority(30);
    // The blend already advances in the frame that starts it: t = 0.25 gives 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625, so x is 8 * 0.15625 = 1.25.
    Step(1, 0.25f);
    EXPECT_EQ(m_brain->ActiveVirtualCamera(), m_second);
    EXPECT_TRUE(m_brain->IsBlending());
    // Ease in: a quarter of the time covers less than a quarter of the way (smoothstep: 0.15625).
    ExpectNear(cameraPosition(), Vector3(8, 10, 4) * 0.15625f + Vector3(0, 10, 0) * (1 - 0.15625f));
    // Half of the time is also half of the way, as smoothstep is symmetric: x = (0 + 8) / 2 = 4
    // and the field of view is (40 + 80) / 2 = 60.
    Step(1, 0.25f);
    ExpectNear(cameraPosition(), {4, 10, 2});
    EXPECT_NEAR(m_camera->fieldOfView(), 60.0f, 1e-3f);
    Step(2, 0.25f);
    EXPECT_FALSE(m_brain->IsBlending());
    ExpectNear(cameraPosition(), {8, 10, 4});
    EXPECT_FLOAT_EQ(m_camera->fieldOfView(), 80.0f);
}

TEST_F(CameraBrainTest, RotationBlendsToTheNewCamera) {
    m_second->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Step();
    m_second->SetPriority(30);
    Step(1, 0.5f);
    EXPECT_NEAR(m_camera->transform().eulerAngles().y, 45.0f, 0.1f);
    Step(1, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(m_camera->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f);
}

TEST_F(CameraBrainTest, EqualPrioritiesGoToTheMostRecentlyActivated) {
    m_second->SetPriority(20);
    Step();
    EXPECT_EQ(m_brain->ActiveVirtualCamera(), m_second) << "created, so activated, after the first";

    // No frame runs while the object is off, so it is the activation itself that puts the first
    // camera ahead in the tie.
    m_first->gameObject().SetActive(false);
    m_first->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(m_brain->ActiveVirtualCamera(), m_first);
}

TEST_F(CameraBrainTest, OnlyLiveVirtualCamerasCount) {
    Step();
    m_first->SetEnabled(false);
    Step(1, 0.5f);
    EXPECT_EQ(m_brain->ActiveVirtualCamera(), m_second);
    EXPECT_TRUE(m_brain->IsBlending()) << "losing the shown camera blends to the next one";

    m_second->gameObject().SetActive(false);
    Step();
    EXPECT_EQ(m_brain->ActiveVirtualCamera(), nullptr);
    // The blend was only half done when the last candidate went. The camera must now stay put for
    // five frames, neither finishing the blend nor jumping away.
    const Vector3 held = cameraPosition();
    Step(5);
    ExpectNear(cameraPosition(), held);
}

TEST_F(CameraBrainTest, ZeroBlendTimeCuts) {
    m_brain->SetDefaultBlend(0.0f);
    Step();
    m_second->SetPriority(30);
    Step();
    EXPECT_FALSE(m_brain->IsBlending());
    ExpectNear(cameraPosition(), {8, 10, 4});
}

TEST_F(CameraBrainTest, AShakeMovesTheCameraAcrossItsViewAndFadesBackToThePose) {
    Step();
    const Vector3 pose = cameraPosition();
    // Strength 0.3 for half a second. The weaker call after it must not stretch that to its own
    // two seconds.
    m_brain->Shake(0.3f, 0.5f);
    m_brain->Shake(0.1f, 2.0f);  // weaker: ignored
    float furthest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Step();
        const Vector3 moved = cameraPosition() - pose;
        furthest = std::max(furthest, moved.magnitude());
        // The offset has two axes of at most 0.3 each, so its longest diagonal is about 0.3 *
        // 1.414 = 0.424, plus a little for rounding.
        EXPECT_LE(moved.magnitude(), 0.3f * std::sqrt(2.0f) + 1e-4f);
        EXPECT_NEAR(Vector3::Dot(moved, m_camera->transform().forward()), 0.0f, 1e-4f)
            << "across the view, never along it";
    }
    EXPECT_GT(furthest, 0.1f);
    // Half a second is the shake's whole length, so it is over by now however long the loop's
    // frames took. The tight tolerance below shows that no offset is left in the pose.
    StepSeconds(0.5f);
    EXPECT_FALSE(m_brain->IsShaking());
    ExpectNear(cameraPosition(), pose, 1e-5f);
}

TEST_F(CameraBrainTest, FollowTargetWithOffsetAndLookAtPlaceTheShownCamera) {
    engine::GameObject* player = Create("Player");
    player->transform().SetPosition({2, 0, 5});
    m_first->SetFollow(&player->transform());
    m_first->SetFollowOffset({0, 10, -8});
    m_first->SetLookAt(&player->transform());
    // The offset is added to the target's position: (2, 0, 5) + (0, 10, -8) = (2, 10, -3). From
    // there the target lies along (0, -10, 8).
    Step();
    ExpectNear(cameraPosition(), {2, 10, -3});
    ExpectNear(m_camera->transform().forward(), Vector3(0, -10, 8).normalized());

    player->transform().SetPosition({3, 0, 20});
    Step();
    ExpectNear(cameraPosition(), {3, 10, 12});

    // A lost target leaves the camera where it was.
    engine::Destroy(player);
    Step(2);
    ExpectNear(cameraPosition(), {3, 10, 12});
}

TEST_F(CameraBrainTest, SeesThisFramesLateUpdateMovesEvenOfRigsCreatedAfterIt) {
    // The brain exists before the rig, yet works after every LateUpdate of the frame.
    auto* mover = Create("Rig")->AddComponent<LateMover>();
    mover->moved = m_first;
    Step();
    ExpectNear(m_brain->transform().position(), m_first->transform().position());
    // Shows that the rig did move its camera, from 0 to 1 in z; the comparison above would also
    // hold if neither had moved.
    ExpectNear(m_brain->transform().position(), {0, 10, 1});
}

}  // namespace

namespace {

using CameraContentTest = testing_support::HeadlessTest;

TEST_F(CameraContentTest, CameraBrainAndVirtualCameraReadFromContent) {
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Rig"},
        {"id": 2, "name": "Main Camera", "parent": 1, "tag": "MainCamera", "components": [
            {"type": "Camera", "m_fieldOfView": 50, "m_rect": [0, 0.1, 1, 0.8], "m_nearClipPlane": 0.5},
            {"type": "CameraBrain", "m_defaultBlend": 0.5}]},
        {"id": 3, "name": "Player", "parent": 1, "position": [1, 0, 4]},
        {"id": 4, "name": "Follow", "parent": 1, "components": [{"type": "VirtualCamera", "m_priority": 7,
            "m_follow": {"object": 3}, "m_followOffset": [0, 6, -6], "m_fieldOfView": 35}]}]})");
    const auto roots = engine::SceneReader::ReadObjects(document, "inline rig");
    engine::GameObject* rig = engine::Instantiate(*roots.front());

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->rect(), engine::Rect(0, 0.1f, 1, 0.8f));
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.5f);
    auto* brain = camera->GetComponent<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_FLOAT_EQ(brain->defaultBlend(), 0.5f);
    auto* vcam = rig->GetComponentInChildren<VirtualCamera>();
    ASSERT_NE(vcam, nullptr);
    EXPECT_EQ(vcam->priority(), 7);

    Step();
    // The follow reference was resolved by object id: (1, 0, 4) + (0, 6, -6) = (1, 6, -2). One
    // frame is enough, since the first camera shown is a cut despite the 0.5 second blend.
    ExpectNear(camera->transform().position(), {1, 6, -2});
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 35.0f);
}

}  // namespace
