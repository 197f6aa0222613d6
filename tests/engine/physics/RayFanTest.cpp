#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayFan.h"

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RayFan;
using engine::Vector3;

namespace {

class RayFanTest : public PhysicsTest {
protected:
    // Around the origin: walls (one turned), a ragdoll-like kinematic body of several parts, a
    // dynamic capsule, a trigger, a body the origin stands in, and objects on masked layers and on
    // the layer rays ignore; beyond the fan's reach of 6 m, a wall only longer rays meet.
    void BuildSurroundings() {
        Box("Wall", {0, 1, 4}, {6, 2, 0.5f});
        Box("Turned", {-4, 1, -1}, {0.5f, 2, 4})->transform().SetRotation(engine::Quaternion::Euler({0, 30, 0}));
        Box("Beyond", {0, 1, -9}, {6, 2, 0.5f});
        engine::GameObject* ragdoll = Object("Ragdoll", {3, 0, -2});
        ragdoll->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Object("Chest", {3, 1, -2}, ragdoll)->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.8f, 0.4f});
        Object("Head", {3, 1.7f, -2}, ragdoll)->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        Capsule("Runner", {-2, 1, 2})->SetUseGravity(false);
        Sphere("Zone", {2, 1, 2}, 0.6f, true);
        Capsule("Self", {0, 1, 0})->SetUseGravity(false);
        Box("Masked", {-1, 1, -3}, {1, 2, 1})->gameObject().SetLayer(9);
        Box("Unseen", {1, 1, -3}, {1, 2, 1})->gameObject().SetLayer(engine::LayerMask::IgnoreRaycastLayer);
        StepPhysics(1);
    }
};

TEST_F(RayFanTest, EveryRayOfAFanAnswersAsASingleRaycastDoes) {
    BuildSurroundings();
    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
    };
    const Case cases[] = {
        {"default layers, global trigger rule", engine::LayerMask::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal},
        {"layer 9 masked out, triggers ignored", ~engine::LayerMask::Of(9), QueryTriggerInteraction::Ignore},
        {"every layer, triggers hit", engine::LayerMask::AllLayers, QueryTriggerInteraction::Collide},
    };
    const Vector3 eye{0, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RayFan fan(eye, 6.0f, c.mask, c.triggers);
        std::set<std::string> seen;
        for (const float maxDistance : {3.0f, 6.0f, 12.0f}) {
            for (int degrees = 0; degrees < 360; degrees += 2) {
                for (const float rise : {0.0f, 0.2f, 0.35f, -0.2f}) {
                    const float radians = static_cast<float>(degrees) * engine::Mathf::Deg2Rad;
                    const Vector3 direction{std::sin(radians), rise, std::cos(radians)};
                    SCOPED_TRACE(std::to_string(degrees) + " degrees, rise " + std::to_string(rise) + ", " +
                                 std::to_string(maxDistance) + " m");
                    const auto expected = Physics::Raycast(eye, direction, maxDistance, c.mask, c.triggers);
                    const auto actual = fan.Cast(direction, maxDistance);
                    ASSERT_EQ(actual.has_value(), expected.has_value());
                    if (!expected) continue;
                    EXPECT_EQ(actual->collider, expected->collider);
                    EXPECT_EQ(actual->rigidbody, expected->rigidbody);
                    EXPECT_EQ(actual->transform, expected->transform);
                    EXPECT_NEAR(actual->distance, expected->distance, 1e-5f);
                    EXPECT_LT((actual->point - expected->point).magnitude(), 1e-4f);
                    EXPECT_LT((actual->normal - expected->normal).magnitude(), 1e-4f);
                    seen.insert(expected->collider->name());
                }
            }
        }
        // The comparison means something only if the rays met what stands around.
        for (const char* name : {"Wall", "Turned", "Beyond", "Chest", "Head", "Runner"})
            EXPECT_TRUE(seen.count(name)) << name;
        EXPECT_FALSE(seen.count("Self")) << "the eye stands inside it";
        EXPECT_FALSE(seen.count("Unseen"));
        EXPECT_EQ(seen.count("Zone"), c.triggers == QueryTriggerInteraction::Ignore ? 0u : 1u);
        EXPECT_EQ(seen.count("Masked"), c.mask == ~engine::LayerMask::Of(9) ? 0u : 1u);
    }
}

TEST_F(RayFanTest, AFanSeesAKinematicBodyWhereItWasMovedTo) {
    engine::GameObject* mover = Object("Mover", {0, 0, 3});
    mover->AddComponent<engine::BoxCollider>();
    auto* body = mover->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    Box("Backstop", {0, 0, 5.5f}, {2, 2, 0.5f});
    StepPhysics(1);
    const auto distanceAhead = [] {
        const auto hit = RayFan({0, 0, 0}, 6.0f).Cast({0, 0, 1}, 6.0f);
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distanceAhead(), 2.5f, 1e-3f);

    body->MovePosition({0, 0, 1.5f});  // swept in the next physics step
    StepPhysics(1);
    EXPECT_NEAR(distanceAhead(), 1.0f, 1e-3f);

    mover->transform().SetPosition({0, 0, 4});  // placed by its transform: seen from the next frame's queries
    Step();
    EXPECT_NEAR(distanceAhead(), 3.5f, 1e-3f);

    mover->SetActive(false);
    Step();
    EXPECT_NEAR(distanceAhead(), 5.25f, 1e-3f) << "an inactive body takes no part";
}

TEST_F(RayFanTest, ABadOriginOrReachGivesNoHitsAndNoFault) {
    Box("Wall", {0, 0, 4}, {6, 2, 0.5f});
    StepPhysics(1);
    EXPECT_FALSE(RayFan({NAN, 0, 0}, 6.0f).Cast({0, 0, 1}, 6.0f));
    EXPECT_FALSE(RayFan({0, 0, 0}, 6.0f).Cast({0, 0, 0}, 6.0f));
    EXPECT_FALSE(RayFan({0, 0, 0}, 6.0f).Cast({0, 0, 1}, 0.0f));
    // Without a reach every ray is a plain raycast.
    for (const float reach : {0.0f, -1.0f, NAN, INFINITY}) {
        const auto hit = RayFan({0, 0, 0}, reach).Cast({0, 0, 1}, 6.0f);
        ASSERT_TRUE(hit) << reach;
        EXPECT_NEAR(hit->distance, 3.75f, 1e-3f);
    }
}

}  // namespace
