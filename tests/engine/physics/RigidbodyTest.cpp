/*
 * Drives rigidbodies and colliders through the PhysicsTest fixture and compares where they end up,
 * how fast they move and what they touch with values worked out by hand. A test builds its scene
 * with the fixture's helpers, changes bodies or transforms, runs fixed steps of 0.02 s with
 * StepPhysics and then reads transforms, velocities, raycasts or the journal of events. Forces,
 * velocities and MovePosition targets are set before the step that acts on them. Layer rules are
 * global state, so the tests that set them end with ResetSettings, and tests that rebuild their
 * scene for several cases call ResetEngine first.
 */
#include <cmath>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

using engine::ForceMode;
using engine::Vector3;

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndWritesItsTransform) {
    auto* body = Capsule("Faller", {0, 10, 0});
    // Adding gravity to the velocity before moving gives 9.81 * 0.02 * 0.02 * (50 * 51 / 2), about
    // 5.0 m instead of 4.905, which the tolerance of 0.15 takes in.
    StepPhysics(50);  // 1 s
    // Free fall: 4.9 m in 1 s (Bullet integrates the velocity first, so slightly more).
    EXPECT_NEAR(body->transform().position().y, 10.0f - 4.905f, 0.15f);
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
    EXPECT_EQ(body->transform().position(), body->position());
}

TEST_F(PhysicsTest, KinematicMovePositionPushesADynamicBody) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* pusher = Box("Pusher", {0, 0.5f, 0}, {1, 1, 1});
    auto* pusherBody = pusher->gameObject().AddComponent<engine::Rigidbody>();
    pusherBody->SetIsKinematic(true);
    auto* crate = Box("Crate", {1.5f, 0.5f, 0}, {1, 1, 1});
    crate->gameObject().AddComponent<engine::Rigidbody>();
    StepPhysics(10);
    const float crateStart = crate->transform().position().x;

    // Fifty steps of 0.04 m carry the pusher to x = 2. The gap of 0.5 m between the two boxes
    // closes on the way.
    for (int i = 1; i <= 50; ++i) {
        pusherBody->MovePosition({0.04f * static_cast<float>(i), 0.5f, 0});  // 2 m/s
        StepPhysics(1);
    }

    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);
    // The crate was pushed ahead of the pusher, not run through.
    EXPECT_GT(crate->transform().position().x, crateStart + 1.5f);
    // Two 1 m boxes that just touch have their centres 1 m apart, so 0.95 allows 5 cm of overlap
    // at most. With the pusher at 2 the crate belongs near 3, which is 1.5 past its start.
    EXPECT_GE(crate->transform().position().x - pusher->transform().position().x, 0.95f);
}

TEST_F(PhysicsTest, DynamicMovePositionStopsAtAWall) {
    Box("Wall", {2, 0, 0}, {1, 4, 4});
    auto* runner = Sphere("Runner", {0, 0, 0}, 0.5f);
    auto* body = runner->gameObject().AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);

    for (int i = 0; i < 50; ++i) {
        // The target is taken from the present position each time, so it stays 0.1 m ahead however
        // long the wall blocks the body; unhindered, the run would cover 5 m.
        body->MovePosition(body->position() + Vector3{0.1f, 0, 0});  // 5 m/s into the wall
        StepPhysics(1);
    }

    // The wall's face is at x = 1.5; the sphere stops against it and keeps no speed of its own.
    EXPECT_NEAR(runner->transform().position().x, 1.0f, 0.05f);
    EXPECT_LT(body->velocity().magnitude(), 0.5f);
}

// A character's capsule, its collider centred on the object or raised so that the object stands at its feet.
TEST_F(PhysicsTest, ACapsuleStandsStillOnTheFloorWhereverItsColliderSits) {
    const struct {
        const char* what;
        Vector3 centre;
        float restingY;  // of the object, the capsule's bottom on the floor's top at y = 0
    } cases[] = {
        {"centred", {0, 0, 0}, 0.5f},
        {"raised by half its height", {0, 0.5f, 0}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The floor and capsule of the previous case would otherwise still be there, and the
        // journal would hold its events, which the exact comparison below would reject.
        engine::ResetEngine();
        journal.clear();
        Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        auto* body = Capsule("Character", {0.3f, c.restingY + 0.02f, -0.2f});
        body->GetComponent<engine::CapsuleCollider>()->SetCenter(c.centre);
        // With turning allowed, a capsule balanced on its round end could tip over and spoil the
        // check for stillness.
        body->SetFreezeRotation(true, true, true);
        Listen(*body);

        StepPhysics(150);

        const Vector3 at = body->transform().position();
        EXPECT_NEAR(at.y, c.restingY, 0.01f);
        EXPECT_NEAR(at.x, 0.3f, 1e-3f);
        EXPECT_NEAR(at.z, -0.2f, 1e-3f);
        EXPECT_LT(body->velocity().magnitude(), 0.05f);
        // Comparing the whole journal also catches a contact that is lost and found again, which
        // would add a second enter.
        EXPECT_EQ(journal, std::vector<std::string>{"Character:CollisionEnter:Floor"});
    }
}

TEST_F(PhysicsTest, ACapsuleDrivenIntoAWallStopsAtItsFace) {
    Box("Wall", {2, 0, 0}, {1, 4, 4});
    auto* body = Capsule("Character", {0, 0, 0});
    body->SetUseGravity(false);
    body->SetFreezeRotation(true, true, true);

    for (int i = 0; i < 50; ++i) {
        body->MovePosition(body->position() + Vector3{0.1f, 0, 0});  // 5 m/s into the wall
        StepPhysics(1);
    }

    // The wall's face is at x = 1.5 and the capsule's radius 0.25.
    EXPECT_NEAR(body->transform().position().x, 1.25f, 0.05f);
    EXPECT_NEAR(body->transform().position().y, 0.0f, 1e-3f);
    EXPECT_LT(body->velocity().magnitude(), 0.5f);
}

TEST_F(PhysicsTest, DynamicMovePositionLeavesNoDriftOnceItStops) {
    auto* runner = Sphere("Runner", {0, 0, 0}, 0.5f);
    auto* body = runner->gameObject().AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // 0.3 m in one 0.02 s step amounts to 15 m/s. Were that speed left on the body, the ten steps
    // that follow would carry it 3 m further.
    body->MovePosition({0.3f, 0, 0});
    StepPhysics(1);
    EXPECT_NEAR(runner->transform().position().x, 0.3f, 1e-4f);
    StepPhysics(10);
    EXPECT_NEAR(runner->transform().position().x, 0.3f, 1e-4f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    // The expected speeds come out at 0.1, 0.2, 5 and 10 m/s: Force and Impulse divide by the
    // mass, Force and Acceleration multiply by the step's length.
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, body of mass 2, push of 10
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        engine::ResetEngine();
        auto* body = Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject().AddComponent<engine::Rigidbody>();
        body->SetMass(2.0f);
        body->SetUseGravity(false);
        body->AddForce({10, 0, 0}, c.mode);
        StepPhysics(1);
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f);
        // Still applied in the second step, the push would double the first two speeds to 0.2 and
        // 0.4. The equal reading also shows that no linear drag has slowed the ball.
        StepPhysics(1);  // a force lasts one step only
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f);
    }
}

TEST_F(PhysicsTest, VelocityChangeWakesABodyAsleepOnTheGround) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* body = Sphere("Ball", {0, 0.5f, 0}, 0.5f)->gameObject().AddComponent<engine::Rigidbody>();
    StepPhysics(200);  // 4 s at rest: the simulation puts it to sleep
    ASSERT_TRUE(body->IsSleeping());

    // The body is asleep, so the push has to wake it as well; the simulation does not move a
    // sleeping body.
    body->AddForce({0, 4, 0}, ForceMode::VelocityChange);
    StepPhysics(1);

    EXPECT_FALSE(body->IsSleeping());
    // One step of gravity takes about 0.2 m/s off the 4, and the remaining 3.8 m/s lift the ball
    // about 0.076 m in that step, from 0.5 to past 0.55.
    EXPECT_NEAR(body->velocity().y, 4.0f - 9.81f * 0.02f, 0.02f);
    EXPECT_GT(body->transform().position().y, 0.55f);
}

TEST_F(PhysicsTest, AngularVelocityIsLimitedByTheMaximum) {
    auto* body = Sphere("Spinner", {0, 0, 0}, 0.5f)->gameObject().AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->AddTorque({0, 50, 0}, ForceMode::VelocityChange);
    StepPhysics(1);
    // Clamped to 7 rad/s, then the default angular drag takes a little off.
    EXPECT_LE(body->angularVelocity().magnitude(), 7.0f);
    EXPECT_GT(body->angularVelocity().magnitude(), 6.9f);

    body->SetMaxAngularVelocity(1000.0f);
    // The spin of nearly 7 is still there, so the second push brings it to about 57; under the
    // raised limit it stays above 50 after drag.
    body->AddTorque({0, 50, 0}, ForceMode::VelocityChange);
    StepPhysics(1);
    EXPECT_GT(body->angularVelocity().y, 50.0f);
}

TEST_F(PhysicsTest, FrozenRotationAxesDoNotTurn) {
    auto* body = Capsule("Upright", {0, 0, 0});
    body->SetUseGravity(false);
    body->SetFreezeRotation(true, false, true);
    // The three axes are pushed alike, so the zeros on x and z come from the freeze, while y shows
    // that the push arrived. Drag over ten steps may take less than 1 off the 5.
    body->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    StepPhysics(10);
    const Vector3 spin = body->angularVelocity();
    EXPECT_FLOAT_EQ(spin.x, 0.0f);
    EXPECT_FLOAT_EQ(spin.z, 0.0f);
    EXPECT_GT(spin.y, 4.0f);
    EXPECT_NEAR(body->transform().up().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ColliderUnderAChildBelongsToTheRigidbody) {
    engine::GameObject* root = Object("Root", {0, 10, 0});
    // The arm stands 2 m to the side of the root, so a ray straight down at x = 2 meets the arm's
    // sphere.
    engine::GameObject* arm = Object("Arm", {2, 10, 0}, root);
    auto* armCollider = arm->AddComponent<engine::SphereCollider>();
    auto* body = root->AddComponent<engine::Rigidbody>();  // added after the collider: takes it over
    body->SetUseGravity(false);
    EXPECT_EQ(armCollider->attachedRigidbody(), body);

    auto hit = engine::Physics::Raycast({2, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, armCollider);
    EXPECT_EQ(hit->rigidbody, body);
    // A hit names the transform of the rigidbody's object, not of the object that carries the
    // collider.
    EXPECT_EQ(hit->transform, &root->transform());

    body->SetVelocity({0, 0, 1});
    StepPhysics(50);
    EXPECT_NEAR(arm->transform().position().z, 1.0f, 1e-3f);
    hit = engine::Physics::Raycast({2, 20, 1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, armCollider);

    // Without the body the collider stays where it is, static.
    body->SetEnabled(false);
    EXPECT_EQ(armCollider->attachedRigidbody(), nullptr);
    StepPhysics(5);
    EXPECT_NEAR(arm->transform().position().z, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, NestedRigidbodiesEachTakeTheirNearestColliders) {
    engine::GameObject* root = Object("Root", {0, 0, 0});
    auto* rootBody = root->AddComponent<engine::Rigidbody>();
    engine::GameObject* limb = Object("Limb", {0, 0, 0}, root);
    auto* limbCollider = limb->AddComponent<engine::BoxCollider>();
    auto* rootCollider = root->AddComponent<engine::BoxCollider>();
    // Until now the nearest body above the limb's collider was the root's; adding a nearer one has
    // to take the collider over. Disabling that body later hands the collider back to the next one
    // up the hierarchy.
    auto* limbBody = limb->AddComponent<engine::Rigidbody>();
    EXPECT_EQ(rootCollider->attachedRigidbody(), rootBody);
    EXPECT_EQ(limbCollider->attachedRigidbody(), limbBody);
    limbBody->SetEnabled(false);
    EXPECT_EQ(limbCollider->attachedRigidbody(), rootBody);
}

TEST_F(PhysicsTest, MovingAStaticColliderByItsTransformMovesItForQueries) {
    auto* wall = Box("Wall", {0, 0, 5}, {2, 2, 1});
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The wall is 2 m wide, so at x = 10 it spans 9 to 11 and leaves the ray from the origin
    // nothing to hit.
    wall->transform().SetPosition({10, 0, 5});
    StepPhysics(1);
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(engine::Physics::Raycast({10, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, ResettingTheEngineLeavesNoBulletObjects) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject* root = Object("Root", {0, 3, 0});
    root->AddComponent<engine::Rigidbody>();
    Object("Part", {0, 3, 0}, root)->AddComponent<engine::CapsuleCollider>();
    Box("Zone", {0, 1, 0}, {3, 3, 3}, true);
    Capsule("Runner", {1, 2, 0});
    StepPhysics(30);
    // Ground, Root, Zone and Runner make four: the Part's capsule joins Root's body and adds no
    // object of its own.
    EXPECT_EQ(engine::PhysicsWorld::Get().bulletObjectCount(), 4u);

    engine::ResetEngine();
    EXPECT_EQ(engine::PhysicsWorld::Get().bulletObjectCount(), 0u);

    // And the next world works as the first did.
    Capsule("Again", {0, 5, 0});
    StepPhysics(5);
    EXPECT_EQ(engine::PhysicsWorld::Get().bulletObjectCount(), 1u);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughButQueriesStillSeeThem) {
    constexpr int kRagdoll = 9;
    constexpr int kCharacters = 10;
    engine::Physics::IgnoreLayerCollision(kRagdoll, kCharacters);
    // Asked with the layers swapped: the rule holds for the pair in either order.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(kCharacters, kRagdoll));
    EXPECT_THROW(engine::Physics::IgnoreLayerCollision(32, 0), std::out_of_range);

    auto* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->gameObject().SetLayer(kCharacters);
    auto* zone = Box("Zone", {0, -3, 0}, {10, 1, 10}, true);
    zone->gameObject().SetLayer(kCharacters);
    Listen(*zone);
    auto* part = Sphere("Part", {0, 1, 0}, 0.25f);
    part->gameObject().SetLayer(kRagdoll);
    part->gameObject().AddComponent<engine::Rigidbody>();

    // One second of falling is about 5 m, from y = 1 to about -4. The zone's underside is at -3.5,
    // so even the top of the part has left it by then.
    StepPhysics(50);
    EXPECT_LT(part->transform().position().y, -3.0f);  // through the floor and the zone, unheard
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}));

    engine::Physics::ResetSettings();
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(kRagdoll, kCharacters));
}

// Pairs on layers that do not touch are never kept, so a change of layers must make objects that
// already overlap, and hold still, find each other (or let go) at the next step.
TEST_F(PhysicsTest, LayerChangesTakeEffectOnObjectsThatAlreadyOverlap) {
    constexpr int kRagdoll = 9;
    constexpr int kCharacters = 10;
    // letTouch makes the two objects collide and keepApart undoes it, once by moving the ball to
    // layer 0, which no rule here ignores, and once by changing the rule itself while the ball
    // keeps its layer.
    struct Case {
        const char* name;
        std::function<void(engine::GameObject& ball)> letTouch;
        std::function<void(engine::GameObject& ball)> keepApart;
    };
    const Case cases[] = {
        {"the ball's layer changes", [](engine::GameObject& ball) { ball.SetLayer(0); },
         [](engine::GameObject& ball) { ball.SetLayer(kRagdoll); }},
        {"the layers' rule changes",
         [](engine::GameObject&) { engine::Physics::IgnoreLayerCollision(kRagdoll, kCharacters, false); },
         [](engine::GameObject&) { engine::Physics::IgnoreLayerCollision(kRagdoll, kCharacters); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetEngine();
        engine::Physics::ResetSettings();
        journal.clear();
        engine::Physics::IgnoreLayerCollision(kRagdoll, kCharacters);
        auto* block = Box("Block", {0, 0, 0}, {2, 2, 2});
        block->gameObject().SetLayer(kCharacters);
        auto* ball = Sphere("Ball", {0.5f, 0, 0}, 0.5f);  // inside the block, held still
        ball->gameObject().SetLayer(kRagdoll);
        auto* body = ball->gameObject().AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        Listen(*ball);
        StepPhysics(5);
        ASSERT_TRUE(journal.empty());
        // The ball's centre lies inside the block; an exact match shows that the solver has not
        // pushed it at all.
        ASSERT_EQ(ball->transform().position(), (Vector3{0.5f, 0, 0}));

        c.letTouch(ball->gameObject());
        StepPhysics(2);
        EXPECT_EQ(journal, (std::vector<std::string>{"Ball:CollisionEnter:Block"}));
        EXPECT_GT(ball->transform().position().x, 0.5f) << "pushed out of the block";

        c.keepApart(ball->gameObject());
        body->SetVelocity({-4, 0, 0});
        // 4 m/s to the left for 1 s. The block's left face is at -1 and the ball's radius is 0.5,
        // so beyond -1.5 the whole ball is out; a contact still in force would have held it on the
        // right.
        StepPhysics(50);
        EXPECT_LT(ball->transform().position().x, -1.6f) << "back through the block and out";
    }
    engine::Physics::ResetSettings();
}

TEST_F(PhysicsTest, ABodyMovedToAnIgnoredLayerFallsThroughAndBackStopsAgain) {
    constexpr int kRagdoll = 9;
    constexpr int kCharacters = 10;
    engine::Physics::IgnoreLayerCollision(kRagdoll, kCharacters);
    auto* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->gameObject().SetLayer(kCharacters);
    Box("Ledge", {0, -5.5f, 0}, {10, 1, 10})->gameObject().SetLayer(kCharacters);
    auto* part = Sphere("Part", {0, 0.25f, 0}, 0.25f);
    part->gameObject().SetLayer(kCharacters);
    part->gameObject().AddComponent<engine::Rigidbody>();

    StepPhysics(20);
    EXPECT_NEAR(part->transform().position().y, 0.25f, 0.02f);  // resting on the floor

    part->gameObject().SetLayer(kRagdoll);
    // After 30 steps the part has fallen about 1.8 m, to about -1.6, and is clear of the floor,
    // whose underside is at -1. Giving it back its layer then finds no overlap with the floor to
    // push it out of.
    StepPhysics(30);
    EXPECT_LT(part->transform().position().y, -1.0f);  // through the floor

    part->gameObject().SetLayer(kCharacters);
    StepPhysics(100);
    EXPECT_NEAR(part->transform().position().y, -4.75f, 0.02f);  // caught by the ledge
    engine::Physics::ResetSettings();
}

TEST_F(PhysicsTest, ABodyUnderAMovingBodyKeepsItsOwnPath) {
    engine::GameObject* character = Object("Character", {0, 0, 0});
    engine::GameObject* limb = Object("Limb", {0, 5, 0}, character);
    limb->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* limbBody = limb->AddComponent<engine::Rigidbody>();  // steps before its parent's body
    character->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    auto* characterBody = character->AddComponent<engine::Rigidbody>();
    for (engine::Rigidbody* body : {limbBody, characterBody}) body->SetUseGravity(false);
    characterBody->SetVelocity({2, 0, 0});
    limbBody->SetVelocity({0, 0, 1});

    StepPhysics(50);

    // If the character's movement carried its child along, the limb would end at x = 2 instead of
    // 0, so both bodies have to keep their paths in world space whichever of them is stepped
    // first.
    EXPECT_NEAR((character->transform().position() - Vector3{2, 0, 0}).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR((limb->transform().position() - Vector3{0, 5, 1}).magnitude(), 0.0f, 1e-3f);
}

// A settled ragdoll under its character's body: the body goes on turning and drifting (on a layer
// the ragdoll never touches), the part it carries lies still and sleeps.
TEST_F(PhysicsTest, ABodyAtRestUnderAMovingBodyStaysWhereItRestsAndSleeps) {
    constexpr int kRagdoll = 9;
    constexpr int kCharacters = 8;
    engine::Physics::IgnoreLayerCollision(kRagdoll, kCharacters);
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject* character = Object("Character", {0, 1, 0});
    character->SetLayer(kCharacters);
    character->AddComponent<engine::SphereCollider>()->SetRadius(1.0f);
    auto* characterBody = character->AddComponent<engine::Rigidbody>();
    characterBody->SetUseGravity(false);
    engine::GameObject* limb = Object("Limb", {0.5f, 0.25f, 0}, character);
    limb->SetLayer(kRagdoll);
    limb->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* limbBody = limb->AddComponent<engine::Rigidbody>();
    StepPhysics(200);  // 4 s: both at rest, the limb inside the character's box
    ASSERT_TRUE(limbBody->IsSleeping());
    const Vector3 rests = limb->transform().position();

    // The character drifts about 0.3 m and turns by several radians, so a limb that followed its
    // parent would miss the tolerance of 1e-4 by far.
    characterBody->SetAngularVelocity({0, 2, 0});
    characterBody->SetVelocity({0.1f, 0, 0});
    StepPhysics(150);

    // Bullet puts touching bodies to sleep as one island; if the overlapping pair were joined, the
    // awake character would keep the limb awake too.
    EXPECT_FALSE(characterBody->IsSleeping());
    EXPECT_LT((limb->transform().position() - rests).magnitude(), 1e-4f) << "not carried round by the turning body";
    EXPECT_TRUE(limbBody->IsSleeping()) << "no island with a body it cannot touch";
    engine::Physics::ResetSettings();
}

TEST_F(PhysicsTest, ABodysOwnColliderTakesANewScaleOfItsObjectOrOfAParent) {
    for (const bool parentScaled : {false, true}) {
        SCOPED_TRACE(parentScaled ? "parent scaled" : "own object scaled");
        engine::ResetEngine();
        engine::GameObject* holder = Object("Holder", {0, 0, 0});
        engine::GameObject* ball = Object("Ball", {0, 0, 0}, holder);
        ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        ball->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        StepPhysics(1);
        auto before = engine::Physics::Raycast({5, 0, 0}, {-1, 0, 0});
        ASSERT_TRUE(before);
        EXPECT_NEAR(before->distance, 4.5f, 1e-3f);

        (parentScaled ? holder : ball)->transform().SetLocalScale({2, 2, 2});
        // No step has run since the scale changed, so the query itself has to see it: the radius
        // grows from 0.5 to 1 and the distance drops from 4.5 to 4.
        auto after = engine::Physics::Raycast({5, 0, 0}, {-1, 0, 0});
        ASSERT_TRUE(after);
        EXPECT_NEAR(after->distance, 4.0f, 1e-3f);
        StepPhysics(1);
        EXPECT_NEAR(engine::Physics::Raycast({5, 0, 0}, {-1, 0, 0})->distance, 4.0f, 1e-3f);
    }
}

TEST_F(PhysicsTest, KinematicAndStaticObjectsFollowTheirTransformWithoutPushing) {
    for (const bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "static");
        engine::ResetEngine();
        auto* mover = Box("Mover", {0, 0, 0}, {1, 1, 1});
        if (kinematic) mover->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* ball = Sphere("Ball", {5, 0, 0}, 0.5f);
        auto* ballBody = ball->gameObject().AddComponent<engine::Rigidbody>();
        ballBody->SetUseGravity(false);
        StepPhysics(1);

        // Taken as a sweep, this move would be 10 m in 0.02 s, or 500 m/s. The ball's velocity
        // must stay exactly zero all the same.
        mover->transform().SetPosition({0, 0, 10});  // a teleport, far from the ball
        StepPhysics(1);
        auto hit = engine::Physics::Raycast({0, 0, 5}, {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, mover);
        EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
        EXPECT_EQ(ballBody->velocity(), Vector3::zero());
    }
}

TEST_F(PhysicsTest, KinematicPartsBecomeARagdollAndBack) {
    engine::GameObject* character = Object("Character", {0, 2, 0});
    std::vector<engine::Rigidbody*> parts;
    for (int i = 0; i < 3; ++i) {
        // Object takes world positions: the part is given y = 2 under a character that is itself
        // at y = 2, and is expected at 2, not 4.
        engine::GameObject* part = Object("Part", {static_cast<float>(i), 2, 0}, character);
        part->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* body = part->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        parts.push_back(body);
    }
    StepPhysics(10);
    for (engine::Rigidbody* part : parts) EXPECT_NEAR(part->transform().position().y, 2.0f, 1e-5f);

    // Moving the character carries the kinematic parts along.
    character->transform().SetPosition({0, 2, 3});
    StepPhysics(1);
    EXPECT_NEAR(parts[0]->position().z, 3.0f, 1e-5f);

    for (engine::Rigidbody* part : parts) {
        // The part is made dynamic before the pushes, since a kinematic body does not answer to
        // forces. The spin limit is raised before the step, since a limit of 7 rad/s would keep
        // the spin below the 20 expected after it.
        part->SetIsKinematic(false);
        part->AddForce({0, 3, -2}, ForceMode::VelocityChange);
        part->SetMaxAngularVelocity(1000.0f);
        part->AddTorque({0, 0, 30}, ForceMode::VelocityChange);
    }
    StepPhysics(1);
    for (engine::Rigidbody* part : parts) {
        EXPECT_NEAR(part->velocity().z, -2.0f, 1e-3f);
        EXPECT_NEAR(part->velocity().y, 3.0f - 9.81f * 0.02f, 1e-3f);
        EXPECT_GT(part->angularVelocity().z, 20.0f);
    }
    StepPhysics(10);
    // Eleven steps at 2 m/s make 0.44 m, well past the 0.3 asked for.
    EXPECT_LT(parts[0]->transform().position().z, 3.0f - 0.3f);

    const Vector3 limp = parts[0]->transform().position();
    for (engine::Rigidbody* part : parts) part->SetIsKinematic(true);
    StepPhysics(10);
    EXPECT_EQ(parts[0]->transform().position(), limp);
    EXPECT_EQ(parts[0]->velocity(), Vector3::zero());
}

TEST_F(PhysicsTest, DynamicMovePositionOnTheGroundArrivesWhereItWasSent) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* walker = Capsule("Walker", {0, 0.5f, 0});
    walker->SetFreezeRotation(true);
    StepPhysics(20);  // standing
    const Vector3 start = walker->position();

    for (int i = 1; i <= 50; ++i) {
        // The target starts from where the walker really is, so distance lost to ground friction
        // is not made up later. Fifty steps of 0.01 m make 0.5 m, and 0.01 m is as much as may be
        // lost in total.
        walker->MovePosition(walker->position() + Vector3{0, 0, 0.01f});  // a slow 0.5 m/s walk
        StepPhysics(1);
    }

    EXPECT_NEAR(walker->position().z - start.z, 0.5f, 0.01f);
    EXPECT_NEAR(walker->position().y, start.y, 0.01f);
    StepPhysics(10);  // and it stands still again once no longer driven
    EXPECT_NEAR(walker->position().z - start.z, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, AColliderGivenANewParentBelongsToItsNewRigidbody) {
    engine::GameObject* carrier = Object("Carrier", {0, 0, 0});
    auto* carrierBody = carrier->AddComponent<engine::Rigidbody>();
    carrierBody->SetUseGravity(false);
    auto* crate = Box("Crate", {3, 0, 0}, {1, 1, 1});
    ASSERT_EQ(crate->attachedRigidbody(), nullptr);

    // The crate now hangs under an object with a body, so after the step it has to move with that
    // body instead of standing as a static collider.
    crate->transform().SetParent(&carrier->transform());
    StepPhysics(1);
    EXPECT_EQ(crate->attachedRigidbody(), carrierBody);
    carrierBody->SetVelocity({0, 0, 1});
    StepPhysics(50);
    EXPECT_NEAR(crate->transform().position().z, 1.0f, 1e-3f);
    auto hit = engine::Physics::Raycast({3, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, carrierBody);

    crate->transform().SetParent(nullptr);
    StepPhysics(1);
    EXPECT_EQ(crate->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, AColliderFollowsItsAncestorsToTheirNewRigidbody) {
    engine::GameObject* carrier = Object("Carrier", {0, 0, 0});
    auto* carrierBody = carrier->AddComponent<engine::Rigidbody>();
    carrierBody->SetUseGravity(false);
    engine::GameObject* holder = Object("Holder", {3, 0, 0});
    engine::GameObject* shelf = Object("Shelf", {3, 0, 0}, holder);
    auto* crate = Object("Crate", {3, 0, 0}, shelf)->AddComponent<engine::BoxCollider>();
    StepPhysics(1);
    ASSERT_EQ(crate->attachedRigidbody(), nullptr);

    // Only the top of the chain moves; the crate's own parent stays.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first time" : "again, after it was let go");
        holder->transform().SetParent(&carrier->transform());
        StepPhysics(1);
        EXPECT_EQ(crate->attachedRigidbody(), carrierBody);
        auto hit = engine::Physics::Raycast({3, 5, 0}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->rigidbody, carrierBody);

        holder->transform().SetParent(nullptr);
        StepPhysics(1);
        EXPECT_EQ(crate->attachedRigidbody(), nullptr);
        hit = engine::Physics::Raycast({3, 5, 0}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->rigidbody, nullptr);
    }
}

TEST_F(PhysicsTest, AKinematicBodyHasTheSpeedItIsSweptAtAndStandsStillWhenPlaced) {
    auto* mover = Box("Mover", {0, 0, 0}, {1, 1, 1});
    auto* body = mover->gameObject().AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    StepPhysics(1);

    body->MovePosition({0.04f, 0, 0});  // 2 m/s over one 0.02 s step
    // 2 degrees in 0.02 s is 100 degrees per second, about 1.75 rad/s.
    body->MoveRotation(engine::Quaternion::Euler({0, 2, 0}));
    StepPhysics(1);
    EXPECT_NEAR((body->velocity() - Vector3{2, 0, 0}).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR((body->angularVelocity() - Vector3{0, 2 * engine::Mathf::Deg2Rad / 0.02f, 0}).magnitude(), 0.0f, 1e-2f);

    // Placed through its transform (a teleport), then left alone: no speed, and no spin from rounding.
    mover->transform().SetPosition({5, 0, 0});
    // The first step takes up the new place and the second changes nothing; both have to report
    // exactly zero, so neither the 5 m jump nor rounding in the rotation may be read as motion.
    for (const char* what : {"placed", "left alone"}) {
        SCOPED_TRACE(what);
        StepPhysics(1);
        EXPECT_EQ(body->velocity(), Vector3::zero());
        EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    }
}

// Bullet keeps the order of its pairs, its trees and its pools between objects; the solver works
// through contacts in that order. A level played after another must land as it does on its own.
TEST_F(PhysicsTest, AWorldEmptiedAndFilledAgainSimulatesAsTheFirstTime) {
    // Builds the pile, lets it fall for 3 s, returns where the bodies landed and empties the world
    // with Clear, so that the second call starts on whatever the physics world keeps.
    auto playPile = [this] {
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<engine::Rigidbody*> pile;
        for (int i = 0; i < 40; ++i) {
            // Ten layers of four, shifted in z by a pattern that repeats after five bodies. Body 6
            // gets x = 2 * 0.45 = 0.9, y = 1 + 0.6 = 1.6 and z = (42 % 5) * 0.3 = 0.6.
            const Vector3 at{static_cast<float>(i % 4) * 0.45f, 1.0f + static_cast<float>(i / 4) * 0.6f,
                             static_cast<float>((i * 7) % 5) * 0.3f};
            pile.push_back(i % 2
                               ? Capsule("Capsule", at)
                               : Box("Crate", at, {0.5f, 0.5f, 0.5f})->gameObject().AddComponent<engine::Rigidbody>());
        }
        StepPhysics(150);
        std::vector<Vector3> landed;
        // The positions are copied before Clear, after which the pointers in pile are not used
        // again.
        for (const engine::Rigidbody* body : pile) landed.push_back(body->transform().position());
        engine::World::Get().Clear();
        return landed;
    };
    const std::vector<Vector3> first = playPile();
    const std::vector<Vector3> second = playPile();
    ASSERT_EQ(first.size(), second.size());
    // No tolerance: in a pile a difference in the last digit grows from contact to contact, so
    // equal results need the same order of work from the first step on.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "body " << i;
}
