/*
 * Checks what raycasts and sphere overlaps report about a scene: which collider, at what distance,
 * and under which layer masks and trigger rules. Most tests place boxes along +Z with the nearer
 * one as the expected answer, so a wrong filter shows up as the other name. The later tests move,
 * disable or deactivate objects between queries and expect the very next query to reflect it,
 * without a frame in between. The last test covers the global settings that the queries and
 * collisions share.
 */
#include <algorithm>
#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Vector3;
using testing::UnorderedElementsAre;

namespace {

// Keeps the order and any duplicates of the query result, so a collider reported twice would fail
// the unordered matchers too.
std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
    std::vector<std::string> names;
    for (const engine::Collider* c : colliders) names.push_back(c->name());
    return names;
}

}  // namespace

TEST_F(PhysicsTest, RaycastStopsAtTheFirstCollider) {
    // Far is made first, so an answer that went by creation order instead of distance would name
    // the wrong box.
    Box("Far", {0, 0, 10}, {2, 2, 1});
    Box("Near", {0, 0, 5}, {2, 2, 1});
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2});  // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Near");
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_EQ(hit->transform, &hit->collider->transform());
    // The box is centred at z = 5 and 1 m deep, so its near face is at 4.5. The direction has
    // length 2, yet the distance is in metres and not in multiples of the direction.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    // Three misses: a ray that ends 0.1 m short of the face at 4.5, one that points away from both
    // boxes, and one with a zero direction, which gives no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(PhysicsTest, RaycastSkipsMaskedLayersAndTheIgnoreRaycastLayer) {
    struct Case {
        const char* what;
        int nearLayer;
        int mask;
        const char* expected;
    };
    // Near stands in front of Far, so "Far" means the filter removed Near. Layer 2 stays hidden
    // even under AllLayers: no mask brings it back.
    const Case cases[] = {
        {"default mask sees layer 0", 0, engine::LayerMask::DefaultRaycastLayers, "Near"},
        {"layer outside the mask", 8, ~engine::LayerMask::Of(8), "Far"},
        {"only the near layer", 8, engine::LayerMask::Of(8), "Near"},
        {"Ignore Raycast, default mask", 2, engine::LayerMask::DefaultRaycastLayers, "Far"},
        {"Ignore Raycast, even when asked for", 2, engine::LayerMask::AllLayers, "Far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the boxes of the case before. Otherwise the layer 0 Near of the first case would
        // still stand at z = 5 and stop the rays of the later cases that expect Far.
        engine::ResetEngine();
        Box("Far", {0, 0, 10}, {2, 2, 1});
        Box("Near", {0, 0, 5}, {2, 2, 1})->gameObject().SetLayer(c.nearLayer);
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->name(), c.expected);
    }
}

TEST_F(PhysicsTest, RaycastSeesTriggersByTheTriggerRule) {
    struct Case {
        bool global;
        QueryTriggerInteraction rule;
        const char* expected;
    };
    // The trigger Zone stands in front of the solid Wall. The global flag decides only under
    // UseGlobal; Ignore and Collide are each paired with the opposite flag value to show that they
    // override it.
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "Zone"},
        {false, QueryTriggerInteraction::UseGlobal, "Wall"},
        {true, QueryTriggerInteraction::Ignore, "Wall"},
        {false, QueryTriggerInteraction::Collide, "Zone"},
    };
    Box("Wall", {0, 0, 10}, {2, 2, 1});
    Box("Zone", {0, 0, 5}, {2, 2, 1}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.global ? "global on, " : "global off, ") + c.expected);
        Physics::SetQueriesHitTriggers(c.global);
        auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerMask::DefaultRaycastLayers, c.rule);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->name(), c.expected);
    }
    // The last case leaves the global flag off, so reading true afterwards shows that the reset
    // restored it.
    Physics::ResetSettings();
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

TEST_F(PhysicsTest, RaycastFromInsideAColliderSeesWhatIsBeyond) {
    // The ray starts at the capsule's centre and has to leave through its surface, which must not
    // count as a hit.
    Capsule("Guard", {0, 0, 0});
    Box("Wall", {0, 0, 5}, {2, 2, 1});
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Wall");
}

TEST_F(PhysicsTest, RaycastReportsTheShapeOfACompoundItHits) {
    engine::GameObject* root = Object("Root", {0, 0, 0});
    // One body on the root carries both boxes. The hit must name the child whose box was struck,
    // not the root that owns the body.
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    Object("Left", {-2, 0, 0}, root)->AddComponent<engine::BoxCollider>();
    Object("Right", {2, 0, 0}, root)->AddComponent<engine::BoxCollider>();
    for (const char* side : {"Left", "Right"}) {
        const float x = std::string(side) == "Left" ? -2.0f : 2.0f;
        auto hit = Physics::Raycast({x, 5, 0}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->name(), side);
        // The ray starts at y = 5 and the box, left at its default size, has its top at 0.5, which
        // gives 4.5.
        EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    }
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatOverlapsAndNothingElse) {
    Box("Touching", {1.4f, 0, 0}, {1, 1, 1});   // face at 0.9, inside the 1 m sphere
    Box("Clear", {1.6f, 0, 0}, {1, 1, 1});      // face at 1.1, outside
    Sphere("Around", {0, 0, 0}, 5.0f);          // contains the query sphere
    Sphere("Inside", {0, 0.2f, 0}, 0.1f);       // contained by it
    Sphere("Zone", {0, -1.2f, 0}, 0.5f, true);  // a trigger reaching in
    Capsule("Runner", {0, 0, -1.0f});           // a dynamic body
    Box("Distant", {0, 0, 20}, {1, 1, 1});
    Box("OtherLayer", {-1, 0, 0}, {1, 1, 1})->gameObject().SetLayer(9);

    // With the defaults, triggers and layer 9 both count. Zone's surface comes within 1.2 - 0.5 =
    // 0.7 m of the centre, Runner's within 0.75 m and OtherLayer's face within 0.5 m, all inside
    // the 1 m query.
    EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)),
                UnorderedElementsAre("Touching", "Around", "Inside", "Zone", "Runner", "OtherLayer"));
    // Masking out layer 9 drops OtherLayer and ignoring triggers drops Zone; the other four stay.
    EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, ~engine::LayerMask::Of(9),
                                             QueryTriggerInteraction::Ignore)),
                UnorderedElementsAre("Touching", "Around", "Inside", "Runner"));
}

TEST_F(PhysicsTest, OverlapSphereGoesByATurnedShapeNotItsBoundingBox) {
    // A 2 m cube turned 45 degrees about y: (1.2, 0, 1.2) lies inside its bounding box but 0.7 m off its face.
    Box("Turned", {0, 0, 0}, {2, 2, 2})->transform().SetRotation(engine::Quaternion::Euler(0, 45, 0));
    // The point is 1.2 * 1.414 = 1.70 m from the centre along the normal of a face that lies 1 m
    // out, so the gap is 0.70 m: a radius of 0.6 falls short and 0.75 reaches.
    EXPECT_THAT(Names(Physics::OverlapSphere({1.2f, 0, 1.2f}, 0.6f)), testing::IsEmpty());
    EXPECT_THAT(Names(Physics::OverlapSphere({1.2f, 0, 1.2f}, 0.75f)), UnorderedElementsAre("Turned"));
}

// Animated parts are placed a few centimetres at a time; queries must see each new pose.
TEST_F(PhysicsTest, QueriesFollowAKinematicPartMovedInSmallSteps) {
    auto* part = Sphere("Part", {0, 0, 0}, 0.5f);
    part->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    for (float x = 0.0f; x <= 3.0f; x += 0.05f) {
        SCOPED_TRACE(x);
        part->transform().SetPosition({x, 0, 0});
        // The sphere's radius is 0.5, so a ray 0.45 m to the side of its centre hits and one 0.55
        // m to the side misses. A pose that lagged by a single 0.05 m step would put both rays on
        // the edge or on the wrong side of it.
        const auto ahead = Physics::Raycast({x + 0.45f, 0, -5}, {0, 0, 1});
        const auto beside = Physics::Raycast({x + 0.55f, 0, -5}, {0, 0, 1});
        ASSERT_TRUE(ahead);
        EXPECT_EQ(ahead->collider, part);
        EXPECT_FALSE(beside);
        // The query centre is 0.6 m behind the part, 0.1 m from its surface, so 0.09 misses and
        // 0.11 touches. Both queries run before the frame below, so the new position must count at
        // once.
        EXPECT_EQ(Physics::OverlapSphere({x - 0.6f, 0, 0}, 0.09f).size(), 0u);
        EXPECT_EQ(Physics::OverlapSphere({x - 0.6f, 0, 0}, 0.11f).size(), 1u);
        engine::PlayerLoop::Frame(0.02f);
    }
}

// A few movers among many still objects: only what moved is brought up to date, and that must
// include whatever a moved transform carries, at any depth.
TEST_F(PhysicsTest, QueriesSeeWhatAMovedTransformCarriesAmongManyStillObjects) {
    // These stand at x = 100 and beyond, out of the way of every ray cast here; they only add to
    // the number of colliders that did not move.
    for (int i = 0; i < 60; ++i) Box("Still", {100.0f + 3.0f * i, 0, 100}, {1, 1, 1});
    engine::GameObject* cart = Object("Cart", {0, 0, 0});
    engine::GameObject* rack = Object("Rack", {0, 0, 0}, cart);
    // The crate has no body of its own and hangs two levels below the cart, while the arm, also
    // under the cart, has a kinematic one. Moving the cart has to carry both kinds along.
    Object("Crate", {0, 0, 5}, rack)->AddComponent<engine::BoxCollider>();
    engine::GameObject* arm = Object("Arm", {0, 0, 8}, cart);
    arm->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    arm->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* loose = Box("Loose", {0, 0, 12}, {1, 1, 1});
    const auto firstHit = [](const engine::Vector3& origin) {
        const auto hit = Physics::Raycast(origin, {0, 0, 1}, 50.0f);
        return hit ? hit->collider->name() : std::string("nothing");
    };
    ASSERT_EQ(firstHit({0, 0, 0}), "Crate");

    struct Case {
        const char* move;
        std::function<void()> apply;
        engine::Vector3 origin;
        const char* expected;
    };
    // The cases build on each other and must run in this order: each ray is cast into the scene as
    // all the moves before it left it.
    const Case cases[] = {
        {"the grandparent slides the crate and the arm",
         [&] {
             cart->transform().SetPosition({20, 0, 0});
         },
         {20, 0, 0},
         "Crate"},
        {"nothing is left where they were", [] {}, {0, 0, 0}, "Loose"},
        {"the parent turns the crate away",
         [&] {
             // Turning the rack by 90 degrees swings the crate from 5 m along +Z to 5 m along +X.
             // With the rack at x = 20 the crate is then at {25, 0, 0}, which uncovers the arm at
             // z = 8 and is where the next case looks for it.
             rack->transform().SetLocalEulerAngles({0, 90, 0});
         },
         {20, 0, 0},
         "Arm"},
        {"the crate now lies across the path", [] {}, {25, 0, -5}, "Crate"},
        {"a collider moved on its own",
         [&] {
             loose->transform().SetPosition({40, 0, 12});
         },
         {40, 0, 0},
         "Loose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        c.apply();
        EXPECT_EQ(firstHit(c.origin), c.expected);
        // The first check runs straight after the move; the second makes sure that a frame neither
        // undoes nor repeats it.
        engine::PlayerLoop::Frame(0.02f);
        EXPECT_EQ(firstHit(c.origin), c.expected) << "and after a step";
    }
}

TEST_F(PhysicsTest, QueriesIgnoreInactiveObjectsAndDisabledColliders) {
    auto* near = Box("Near", {0, 0, 5}, {2, 2, 1});
    Box("Far", {0, 0, 10}, {2, 2, 1});
    near->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->collider->name(), "Far");
    near->SetEnabled(true);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->collider->name(), "Near");
    near->gameObject().SetActive(false);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->collider->name(), "Far");
    // The sphere spans z = 4.5 to 5.5 and Far's near face is at 9.5, so only the inactive Near
    // could have been found.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 0.5f).empty());
}

TEST_F(PhysicsTest, AFreshEngineStartsFromTheDefaultSettings) {
    // Each setting is first moved away from its default, so the checks below fail if any of them
    // outlives the reset.
    Physics::SetQueriesHitTriggers(false);
    Physics::SetGravity({0, -1, 0});
    Physics::IgnoreLayerCollision(3, 4);
    engine::ResetEngine();
    EXPECT_TRUE(Physics::queriesHitTriggers());
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
}
