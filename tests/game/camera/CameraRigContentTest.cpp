/*
 * Reads a small level from inline JSON, instantiates it and plays it, to show that a camera rig
 * wired purely by content behaves like one wired in code. References between components have to
 * survive both reading and instantiating before the rig can drive its cameras. The test then goes
 * through the start of the game and on to both limit markers, which nothing in the test registers
 * by hand.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/packages/vcam/VirtualCamera.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/camera/RegisterCameraPoint.h"
#include "game/events/GameplayEvents.h"
#include "support/HeadlessFixture.h"

namespace {

using CameraRigContentTest = testing_support::HeadlessTest;

TEST_F(CameraRigContentTest, RigAndLimitMarkersReadFromContentAndWorkTogether) {
    // A component reference gives the id of the object that carries the component, plus its type:
    // component 2 is the VirtualCamera on "VC Player". Renumbering an object means changing the
    // references and parents that use its id.
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Level"},
        {"id": 2, "name": "VC Player", "parent": 1, "components": [{"type": "VirtualCamera"}]},
        {"id": 3, "name": "VC Zoom", "parent": 1, "components": [{"type": "VirtualCamera"}]},
        {"id": 4, "name": "GameManager", "parent": 1, "components": [{"type": "CameraManager",
            "m_vcPlayer": {"m_camera": {"component": 2, "type": "VirtualCamera"}, "m_maxPriority": 20,
                           "m_minPriority": 5},
            "m_vcZoom": {"m_camera": {"component": 3, "type": "VirtualCamera"}, "m_maxPriority": 30,
                         "m_minPriority": 1},
            "m_cameraOffset": [0, 10, -8], "m_offsetPoint": 10}]},
        {"id": 5, "name": "End", "parent": 1, "position": [0, 0, 100],
         "components": [{"type": "RegisterCameraPoint", "m_cameraPoint": "Forward"}]},
        {"id": 6, "name": "Start", "parent": 1, "position": [0, 0, -20],
         "components": [{"type": "RegisterCameraPoint", "m_cameraPoint": "Backward"}]},
        {"id": 7, "name": "Player", "parent": 1, "position": [2, 0, 5]}]})");
    const auto roots = engine::SceneReader::ReadObjects(document, "inline level");
    // "Level" is the one object without a parent, so it is the front root, and the checks below
    // look at its instance rather than at what was read.
    engine::GameObject* level = engine::Instantiate(*roots.front());
    auto* rig = level->GetComponentInChildren<CameraManager>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(level->transform().Find("Start")->gameObject().GetComponent<RegisterCameraPoint>()->CameraPoint(),
              RegisterCameraPoint::CameraPointType::Backward);
    engine::Transform* player = level->transform().Find("Player");
    engine::VirtualCamera* follow = rig->vcPlayer().Camera();
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(rig->vcZoom().Camera(), nullptr);

    // The priorities are checked after a first frame: the player camera stands at its maximum of
    // 20 and the zoom camera at its minimum of 1.
    Step();
    EXPECT_EQ(follow->priority(), 20);
    EXPECT_EQ(rig->vcZoom().Camera()->priority(), 1);
    rig->SetTarget(&player->gameObject());
    GameplayEvents::SendStartGameEvent();
    // The player at (2, 0, 5) plus the offset (0, 10, -8) puts the camera at height 10 and z -3.
    EXPECT_FLOAT_EQ(follow->transform().position().y, 10.0f);
    EXPECT_FLOAT_EQ(follow->transform().position().z, -3.0f);

    // The forward marker is at z 100 and the margin is 10, so 95 lies inside the stopping range
    // that begins past 90.
    player->SetPosition({2, 0, 95});
    Step(2);
    EXPECT_TRUE(rig->reachedPoint()) << "the forward marker registered itself";
    // The backward marker is at z -20, so -15 is 5 away from it and again inside the margin of 10.
    player->SetPosition({2, 0, -15});
    Step(2);
    EXPECT_TRUE(rig->reachedPoint()) << "the backward marker registered itself";
}

}  // namespace
