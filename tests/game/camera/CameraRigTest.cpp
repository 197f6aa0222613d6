/*
 * Checks how the camera rig follows a player, stops near the level's limits and hands the view
 * between two virtual cameras, and how the viewport is fitted to a fixed aspect. The rig tests
 * share a fixture that wires the rig in code; a test adds its limits, starts the game, then moves
 * the player one frame at a time. That order matters, since the rig needs its target before the
 * start event and its stop test affects the frame after it. The viewport tests work from window
 * sizes and need no rig.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/packages/vcam/CameraBrain.h"
#include "engine/packages/vcam/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraAutoFit.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraUtils.h"
#include "game/camera/RegisterCameraPoint.h"
#include "game/events/GameplayEvents.h"
#include "support/HeadlessFixture.h"

using engine::Vector3;

namespace {

void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The offset (0, 10, -8), the margin 10 and the player's start at (2, 0, 5) are the numbers behind
// the expected positions in the rig tests. Changing one of them shifts those expectations.
class CameraRigTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        // The base set-up has to be called by hand, as gtest runs only the most derived SetUp, and
        // the objects below are created through the base fixture.
        HeadlessTest::SetUp();
        m_followCamera = Create("VC Player")->AddComponent<engine::VirtualCamera>();
        m_zoomCamera = Create("VC Zoom")->AddComponent<engine::VirtualCamera>();
        m_rig = Create("GameManager")->AddComponent<CameraManager>();
        m_rig->m_vcPlayer.m_camera = m_followCamera;
        m_rig->m_vcPlayer.m_maxPriority = 20;
        m_rig->m_vcPlayer.m_minPriority = 5;
        m_rig->m_vcZoom.m_camera = m_zoomCamera;
        m_rig->m_vcZoom.m_maxPriority = 30;
        m_rig->m_vcZoom.m_minPriority = 1;
        m_rig->m_cameraOffset = {0, 10, -8};
        m_rig->m_offsetPoint = 10;
        m_player = Create("Player");
        m_player->transform().SetPosition({2, 0, 5});
    }

    // No frame is stepped here, so limits added before StartGame get their first frame from its
    // Step, before the rig has a target.
    void AddLimit(RegisterCameraPoint::CameraPointType type, float z) {
        engine::GameObject* marker = Create(type == RegisterCameraPoint::CameraPointType::Forward ? "Forward" : "Back");
        marker->transform().SetPosition({0, 0, z});
        marker->AddComponent<RegisterCameraPoint>()->SetCameraPoint(type);
    }

    // The player registers as the target and the game starts.
    void StartGame() {
        Step();
        // The target must be set before the event: without one the start of the game does not
        // place the camera.
        m_rig->SetTarget(m_player);
        GameplayEvents::SendStartGameEvent();
    }

    // Exactly one frame per move, which lets the limit tests tell what happens in the frame of a
    // move from what happens in the next.
    void PlayerTo(const Vector3& position) {
        m_player->transform().SetPosition(position);
        Step();
    }

    Vector3 FollowCamera() const { return m_followCamera->transform().position(); }

    engine::VirtualCamera* m_followCamera = nullptr;
    engine::VirtualCamera* m_zoomCamera = nullptr;
    CameraManager* m_rig = nullptr;
    engine::GameObject* m_player = nullptr;
};

// The start gives (2, 10, -3) from player plus offset. Afterwards the player's x of 7 and height
// of 3 are ignored, and z alone follows: 20 - 8 = 12, then 9 - 8 = 1.
TEST_F(CameraRigTest, StartOfTheGamePlacesTheCameraThenOnlyItsZFollows) {
    StartGame();
    ExpectVectorNear(FollowCamera(), {2, 10, -3});
    PlayerTo({7, 3, 20});
    ExpectVectorNear(FollowCamera(), {2, 10, 12});
    PlayerTo({-4, 0, 9});
    ExpectVectorNear(FollowCamera(), {2, 10, 1});
}

TEST_F(CameraRigTest, WithoutATargetTheRigLeavesTheCameraAlone) {
    // A position that the rig would not produce from its offset, so any placement or follow by the
    // rig would show.
    m_followCamera->transform().SetPosition({1, 2, 3});
    Step(3);
    GameplayEvents::SendStartGameEvent();
    Step();
    ExpectVectorNear(FollowCamera(), {1, 2, 3});
}

TEST_F(CameraRigTest, CameraStopsWithinTheMarginOfTheForwardLimitAndCatchesUpAfterwards) {
    AddLimit(RegisterCameraPoint::CameraPointType::Forward, 100);
    AddLimit(RegisterCameraPoint::CameraPointType::Backward, -100);
    // The z smoothing with a zero smoothing time leaves a vanishing share of a long jump.
    constexpr float kSettled = 0.01f;
    StartGame();
    PlayerTo({2, 0, 90});
    // The limit is 100 and the margin 10. At 90 the distance equals the margin and does not count
    // as reached, so the comparison is strict.
    EXPECT_FALSE(m_rig->reachedPoint()) << "exactly at the margin the follow goes on";
    EXPECT_NEAR(FollowCamera().z, 82, kSettled);
    PlayerTo({2, 0, 95});
    EXPECT_TRUE(m_rig->reachedPoint());
    // The camera first moves to 95 - 8 = 87 and the stop is noticed afterwards, so it holds from
    // the next frame on: at 99 the camera stays at 87 instead of going to 91.
    EXPECT_NEAR(FollowCamera().z, 87, kSettled) << "the test runs after the frame's movement";
    PlayerTo({2, 0, 99});
    EXPECT_NEAR(FollowCamera().z, 87, kSettled);
    PlayerTo({2, 0, 120});
    EXPECT_NEAR(FollowCamera().z, 87, kSettled) << "beyond the limit it stands still as well";
    // Coming back takes two frames. In the first the old stop still holds the camera at 87 while
    // the test clears it, as 85 is 15 from the limit; the second moves it to 85 - 8 = 77.
    PlayerTo({2, 0, 85});
    EXPECT_FALSE(m_rig->reachedPoint());
    EXPECT_NEAR(FollowCamera().z, 87, kSettled) << "this frame still moved with last frame's test";
    Step();
    EXPECT_NEAR(FollowCamera().z, 77, kSettled);
}

TEST_F(CameraRigTest, BackwardLimitStopsTheCameraTheSameWay) {
    AddLimit(RegisterCameraPoint::CameraPointType::Forward, 100);
    // The limit at 0 makes 10 the edge: 11 is outside it and 9 inside. The camera moves to 9 - 8 =
    // 1 in the frame that sets the stop, and stays there when the player goes on to 4.
    AddLimit(RegisterCameraPoint::CameraPointType::Backward, 0);
    StartGame();
    PlayerTo({2, 0, 11});
    EXPECT_FALSE(m_rig->reachedPoint());
    PlayerTo({2, 0, 9});
    EXPECT_TRUE(m_rig->reachedPoint());
    PlayerTo({2, 0, 4});
    EXPECT_NEAR(FollowCamera().z, 1, 1e-3f);
}

TEST_F(CameraRigTest, WithOnlyOneLimitTheFollowNeverStops) {
    AddLimit(RegisterCameraPoint::CameraPointType::Forward, 100);
    StartGame();
    // The player is already far past the single limit, and a stop set in this frame would hold the
    // camera at 142 in the next. It goes on to 160 - 8 = 152 because the stop needs both limits.
    PlayerTo({2, 0, 150});
    PlayerTo({2, 0, 160});
    EXPECT_FALSE(m_rig->reachedPoint());
    EXPECT_NEAR(FollowCamera().z, 152, 1e-3f);
}

TEST_F(CameraRigTest, RestartClearsTheStopAndPlacesTheCameraAgain) {
    AddLimit(RegisterCameraPoint::CameraPointType::Forward, 100);
    AddLimit(RegisterCameraPoint::CameraPointType::Backward, -100);
    StartGame();
    PlayerTo({2, 0, 95});
    ASSERT_TRUE(m_rig->reachedPoint());
    m_player->transform().SetPosition({-6, 1, 40});
    // Reset works at once, with no frame in between, and places all three axes again: (-6, 1, 40)
    // plus the offset gives (-6, 11, 32).
    m_rig->Reset();
    EXPECT_FALSE(m_rig->reachedPoint());
    ExpectVectorNear(FollowCamera(), {-6, 11, 32});
}

TEST_F(CameraRigTest, FightHandsTheViewToTheZoomCameraOnThePlayerAndMovementGivesItBack) {
    engine::GameObject* viewer = Create("Main Camera");
    viewer->AddComponent<engine::Camera>();
    const auto* brain = viewer->AddComponent<engine::CameraBrain>();
    StartGame();
    Step();
    EXPECT_EQ(m_followCamera->priority(), 20);
    EXPECT_EQ(m_zoomCamera->priority(), 1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), m_followCamera);

    engine::GameObject* registered = Create("Registered Player");
    // The located player differs from the rig's target on purpose, so the check on the follow
    // target shows that the locator comes first.
    m_rig->SetPlayerLocator([registered] { return &registered->transform(); });
    m_rig->ChangeToVCZoom();
    EXPECT_EQ(m_zoomCamera->follow(), &registered->transform());
    EXPECT_EQ(m_zoomCamera->priority(), 30);
    EXPECT_EQ(m_followCamera->priority(), 5);
    // The priorities change at once, but the brain takes up the higher one (30 against 5) when a
    // frame runs.
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), m_zoomCamera);

    m_rig->ChangeToVCPlayer();
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), m_followCamera);

    // The locator now names another player, yet the zoom camera keeps the one it was given on the
    // first change.
    m_rig->SetPlayerLocator([this] { return &m_player->transform(); });
    m_rig->ChangeToVCZoom();
    EXPECT_EQ(m_zoomCamera->follow(), &registered->transform()) << "a follow target once given is kept";
}

TEST_F(CameraRigTest, ZoomWithoutALocatorFollowsTheRigsTarget) {
    StartGame();
    m_rig->ChangeToVCZoom();
    EXPECT_EQ(m_zoomCamera->follow(), &m_player->transform());
    ASSERT_TRUE(m_rig->vcZoom().FollowPos().has_value());
    ExpectVectorNear(*m_rig->vcZoom().FollowPos(), {2, 0, 5});
    // The player camera has no follow target, because the rig moves its transform directly; a
    // follow position therefore exists for the zoom camera alone.
    EXPECT_FALSE(m_rig->vcPlayer().FollowPos().has_value());
}

TEST_F(CameraRigTest, RigListensToTheStartOfTheGameOnlyWhileActive) {
    StartGame();
    m_rig->ChangeToVCZoom();
    // While inactive the rig must miss the event: the zoom priority stays at 30 and the camera at
    // its first place, though the player has moved to z 50. Once active again, the next event
    // places it at 50 - 8 = 42.
    m_rig->gameObject().SetActive(false);
    m_player->transform().SetPosition({0, 0, 50});
    GameplayEvents::SendStartGameEvent();
    EXPECT_EQ(m_zoomCamera->priority(), 30);
    ExpectVectorNear(FollowCamera(), {2, 10, -3});
    m_rig->gameObject().SetActive(true);
    GameplayEvents::SendStartGameEvent();
    EXPECT_EQ(m_followCamera->priority(), 20);
    ExpectVectorNear(FollowCamera(), {0, 10, 42});
}

TEST(CameraAutoFitTest, ViewportKeepsTheReferenceAspectWithBars) {
    struct Case {
        int width, height;
        engine::Rect viewport;
    };
    // A window narrower than the reference keeps its full width. 1080 / 2340 is about 0.4615, and
    // divided by 0.56097 that leaves 0.8227 of the height, with the rest split into equal bars
    // above and below.
    const float tall = (1080.0f / 2340.0f) / 0.56097174f;
    // A wider window keeps its full height: 0.75 / 0.56097 is about 1.337, and its inverse leaves
    // 0.748 of the width. The third case has exactly the reference aspect and gets no bars.
    const float wide = 1.0f / ((1536.0f / 2048.0f) / 0.56097174f);
    const Case cases[] = {
        {1080, 2340, {0, (1 - tall) / 2, 1, tall}},
        {1536, 2048, {(1 - wide) / 2, 0, wide, 1}},
        {56097174, 100000000, {0, 0, 1, 1}},
    };
    EXPECT_NEAR(tall, 0.8227f, 1e-4f);
    EXPECT_NEAR(wide, 0.748f, 1e-3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const engine::Rect fitted = engine::Screen::FitAspect(w, h, PXGameplay::CameraAutoFit::REFERENCE_ASPECT);
        // FitAspect answers in pixels, so each side is divided by the window's size to compare it
        // with the expected fraction.
        EXPECT_NEAR(fitted.x / w, c.viewport.x, 1e-5f);
        EXPECT_NEAR(fitted.y / h, c.viewport.y, 1e-5f);
        EXPECT_NEAR(fitted.width / w, c.viewport.width, 1e-5f);
        EXPECT_NEAR(fitted.height / h, c.viewport.height, 1e-5f);
    }
}

class CameraAutoFitComponentTest : public testing_support::HeadlessTest {};

TEST_F(CameraAutoFitComponentTest, FitsItsCameraToTheReferenceAspectAtEverySize) {
    engine::Screen::SetSize(1080, 2340);
    engine::GameObject* go = Create("Main Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    go->AddComponent<PXGameplay::CameraAutoFit>();
    Step();
    EXPECT_NEAR(camera->pixelRect().height, 0.8227f * 2340, 0.5f);
    EXPECT_NEAR(camera->pixelRect().y, (1 - 0.8227f) / 2 * 2340, 0.5f);
    EXPECT_FLOAT_EQ(camera->pixelRect().width, 1080);
    // A landscape window after a resize: bars left and right, the framing kept.
    engine::Screen::SetSize(1280, 720);
    // The same component has to notice the new size by itself in this frame. The full height of
    // 720 gives a width of about 404, centred on 640.
    Step();
    EXPECT_NEAR(camera->pixelRect().width, 720 * PXGameplay::CameraAutoFit::REFERENCE_ASPECT, 0.5f);
    EXPECT_NEAR(camera->pixelRect().center().x, 640, 0.5f);
    EXPECT_FLOAT_EQ(camera->pixelRect().height, 720);
    EXPECT_NEAR(camera->aspect(), PXGameplay::CameraAutoFit::REFERENCE_ASPECT, 1e-5f);
}

TEST_F(CameraAutoFitComponentTest, WithoutACameraOnItsObjectItFailsClearly) {
    Create("Empty")->AddComponent<PXGameplay::CameraAutoFit>();
    // Adding the component raises nothing; the missing camera shows up when the first frame runs.
    EXPECT_THROW(Step(), std::logic_error);
}

TEST_F(CameraAutoFitComponentTest, LargeDeviceMeansStrictlyTallerThanTheStandardAspect) {
    struct Case {
        int width, height;
        bool large;
    };
    // 1800 / 1000 is 1.8 and still not large, while one pixel more is, which pins the strict
    // comparison. The size is read at the call, so no frame is needed after SetSize.
    for (const Case c :
         {Case{1000, 1800, false}, Case{1000, 1801, true}, Case{1080, 2340, true}, Case{1536, 2048, false}}) {
        engine::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(PXGameplay::CameraUtils::PlayingOnLargeDevice(), c.large) << c.width << "x" << c.height;
    }
}

}  // namespace
