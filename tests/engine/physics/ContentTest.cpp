/*
 * Checks that physics components read from JSON behave like those built in code, and that setters
 * refuse bad values. The JSON goes through SceneReader to a template, Instantiate makes a copy,
 * and fields and raycasts are checked on that copy. The raycasts run without a physics step first,
 * so the copy's shapes have to be in the world as soon as it exists.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneReader.h"
#include "engine/physics/Physics.h"

using engine::Vector3;

// Content files declare bodies and colliders by name with their fields; copies made from such a
// template simulate like objects built in code.
TEST_F(PhysicsTest, PhysicsComponentsComeFromContentFiles) {
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Crate", "position": [0, 3, 0], "components": [
            {"type": "Rigidbody", "m_mass": 4, "m_useGravity": false, "m_isKinematic": false,
             "m_maxAngularVelocity": 20, "m_freezeRotationX": true, "m_drag": 0.5},
            {"type": "BoxCollider", "m_size": [2, 1, 1], "m_center": [0, 0.5, 0]}]},
        {"id": 2, "name": "Reach", "parent": 1, "components": [
            {"type": "SphereCollider", "m_radius": 1.5, "m_isTrigger": true}]},
        {"id": 3, "name": "Pole", "parent": 1, "position": [3, 0, 0], "components": [
            {"type": "CapsuleCollider", "m_radius": 0.2, "m_height": 3, "m_direction": 2}]}]})");
    const auto roots = engine::SceneReader::ReadObjects(document, "crate.prefab.json");
    // Reach and Pole name object 1 as their parent, so Crate is the one root.
    ASSERT_EQ(roots.size(), 1u);
    engine::GameObject* crate = engine::Instantiate(*roots.front());

    auto* body = crate->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 4.0f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 20.0f);
    EXPECT_TRUE(body->freezeRotationX());
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);

    // The box is 2 m wide, raised by its centre: a ray down at x = 0.9 meets its top at y = 4.
    auto hit = engine::Physics::Raycast({0.9f, 10, 0}, {0, -1, 0}, 100.0f, engine::LayerMask::DefaultRaycastLayers,
                                        engine::QueryTriggerInteraction::Ignore);
    // At x = 0.9 Reach's sphere rises to y = 4.2, above the box, so without Ignore the trigger
    // would be hit first.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Crate");
    EXPECT_NEAR(hit->point.y, 4.0f, 1e-3f);
    EXPECT_EQ(hit->rigidbody, body);

    // The capsule lies along z, 3 m long.
    hit = engine::Physics::Raycast({3, 3, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Pole");
    // Pole is at (3, 3, 0) in the world with its near end at z = -1.5, so the ray from -10 travels
    // 8.5 m.
    EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);

    auto* reach = crate->transform().Find("Reach")->gameObject().GetComponent<engine::SphereCollider>();
    ASSERT_NE(reach, nullptr);
    EXPECT_TRUE(reach->isTrigger());
    // Reach has no body of its own, so its collider belongs to the parent's.
    EXPECT_EQ(reach->attachedRigidbody(), body);
    // Above the box, only the trigger sphere is in the way.
    EXPECT_FALSE(engine::Physics::Raycast({0, 4.2f, -10}, {0, 0, 1}, 100.0f, engine::LayerMask::DefaultRaycastLayers,
                                          engine::QueryTriggerInteraction::Ignore));
    // Triggers count by default. The ray passes 1.2 m above the sphere's centre, inside its 1.5 m
    // radius, and 0.2 m over the box.
    hit = engine::Physics::Raycast({0, 4.2f, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, reach);
}

TEST_F(PhysicsTest, BadDimensionsAreRefusedWithTheirName) {
    auto* box = Box("Box", {0, 0, 0}, {1, 1, 1});
    EXPECT_THROW(box->SetSize({1, -1, 1}), std::invalid_argument);
    auto* capsule = Object("Capsule", {0, 0, 0})->AddComponent<engine::CapsuleCollider>();
    try {
        // Direction 2 is the z axis, as Pole uses it, and 3 is the first value past it. FAIL
        // returns from the test instead of throwing, so the catch cannot swallow it.
        capsule->SetDirection(3);
        FAIL() << "direction 3 accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("direction 3"), std::string::npos);
    }
    auto* body = box->gameObject().AddComponent<engine::Rigidbody>();
    EXPECT_THROW(body->SetMass(0.0f), std::invalid_argument);
    // A refused value leaves the old mass in place, here the default of 1.
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
}
