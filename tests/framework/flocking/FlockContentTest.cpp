/*
 * Reads a small scene from inline JSON, instantiates it and checks that the flock components carry
 * the values written there. It covers the manager's tuning numbers, an agent's flag and follow
 * mode, and the agent's link to its body.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "framework/gameplay/flocking/FlockAgent.h"
#include "framework/gameplay/flocking/FlockManager.h"
#include "support/HeadlessFixture.h"

namespace {

using FlockContentTest = testing_support::HeadlessTest;

TEST_F(FlockContentTest, TuningAndAgentSettingsReadFromContent) {
    // The tuning values all differ from the manager's defaults, for example 2 instead of 1.5 for
    // the repulsive range, so a field that was not read would show.
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Level", "components": [{"type": "FlockManager", "m_repulsiveRange": 2,
            "m_minAttractionRange": 1, "m_maxAttractionRange": 6, "m_repulsionWeighting": 3,
            "m_velocityMatchWeighting": 0.25, "m_attractionWeighting": 20, "m_maxVelocity": 7}]},
        {"id": 2, "name": "Prisoner", "parent": 1, "components": [{"type": "Rigidbody"},
            {"type": "FlockAgent", "m_canMove": false, "m_followMode": "DONT_MOVE_TOWARDS_LEADER"}]}]})");
    // Object 2 names object 1 as its parent, so Level is the root and Prisoner is reached through
    // it.
    const auto roots = engine::SceneReader::ReadObjects(document, "inline flock");
    engine::GameObject* level = engine::Instantiate(*roots.front());
    const auto* flock = level->GetComponent<PXGameplay::FlockManager>();
    ASSERT_NE(flock, nullptr);
    EXPECT_FLOAT_EQ(flock->m_repulsiveRange, 2.0f);
    EXPECT_FLOAT_EQ(flock->m_minAttractionRange, 1.0f);
    EXPECT_FLOAT_EQ(flock->m_maxAttractionRange, 6.0f);
    EXPECT_FLOAT_EQ(flock->m_repulsionWeighting, 3.0f);
    EXPECT_FLOAT_EQ(flock->m_velocityMatchWeighting, 0.25f);
    EXPECT_FLOAT_EQ(flock->m_attractionWeighting, 20.0f);
    EXPECT_FLOAT_EQ(flock->MaxVelocity(), 7.0f);
    const auto* agent = level->GetComponentInChildren<PXGameplay::FlockAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->canMove());
    EXPECT_EQ(agent->followMode(), PXGameplay::FlockAgent::FollowMode::DONT_MOVE_TOWARDS_LEADER);
    // The agent uses the Rigidbody listed beside it on the same object.
    EXPECT_EQ(agent->body(), agent->GetComponent<engine::Rigidbody>());
}

}  // namespace
