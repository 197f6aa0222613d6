#include <algorithm>
#include <iterator>

#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

using engine::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

long Count(const std::vector<std::string>& journal, const std::string& entry) {
    return std::count(journal.begin(), journal.end(), entry);
}

// The entries one object heard, in order.
std::vector<std::string> HeardBy(const std::vector<std::string>& journal, const std::string& object) {
    std::vector<std::string> heard;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(heard),
                 [&](const std::string& entry) { return entry.starts_with(object + ":"); });
    return heard;
}

}  // namespace

TEST_F(PhysicsTest, FallingCapsuleEntersAndLeavesATriggerOnceEach) {
    auto* gate = Box("Gate", {0, 5, 0}, {2, 0.5f, 2}, true);
    auto* runner = Capsule("Runner", {0, 8, 0});
    Listen(*gate);
    Listen(*runner);

    StepPhysics(100);  // 2 s: falls about 20 m, through the gate and out below it

    EXPECT_THAT(HeardBy(journal, "Gate"), ElementsAre("Gate:TriggerEnter:Runner", "Gate:TriggerExit:Runner"));
    EXPECT_THAT(HeardBy(journal, "Runner"), ElementsAre("Runner:TriggerEnter:Gate", "Runner:TriggerExit:Gate"));
    EXPECT_LT(runner->position().y, 0.0f);
}

TEST_F(PhysicsTest, TriggerEnterWaitsForRealOverlap) {
    auto* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
    auto* ball = Sphere("Ball", {0, 0, 1.1f}, 0.5f);  // 0.1 m clear of the box
    auto* body = ball->gameObject().AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    Listen(*gate);

    StepPhysics(5);
    EXPECT_THAT(journal, IsEmpty());

    body->SetVelocity({0, 0, -1});
    StepPhysics(15);  // 0.3 m towards the box
    EXPECT_THAT(journal, ElementsAre("Gate:TriggerEnter:Ball"));
}

// A part that creeps (an animated limb, a slowly swept platform) must enter and leave exactly where
// its shape meets the trigger, however many steps it stays in the same broadphase box.
TEST_F(PhysicsTest, AKinematicPartCreepingThroughATriggerEntersAndLeavesWhereItReallyOverlaps) {
    const struct {
        const char* how;
        void (*place)(engine::Rigidbody&, const Vector3& at);
        float x;  // each case has its own stretch of the world
    } cases[] = {
        {"placed through its transform",
         [](engine::Rigidbody& body, const Vector3& at) { body.transform().SetPosition(at); }, 0},
        {"swept by MovePosition", [](engine::Rigidbody& body, const Vector3& at) { body.MovePosition(at); }, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        journal.clear();
        auto* gate = Box("Gate", {c.x, 0, 0}, {1, 1, 1}, true);  // faces at z = +-0.5
        auto* body = Sphere("Part", {c.x, 0, 1.5f}, 0.25f)->gameObject().AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        Listen(*gate);
        StepPhysics(1);
        float enteredAt = 99;
        float leftAt = 99;
        // 2 cm per step from z = 1.5 to -1.5: it reaches the gate at 0.75 and is clear below -0.75.
        for (int i = 1; i <= 150; ++i) {
            const float z = 1.5f - 0.02f * static_cast<float>(i);
            c.place(*body, {c.x, 0, z});
            const std::size_t heard = journal.size();
            StepPhysics(1);
            if (journal.size() == heard) continue;
            (journal.back() == "Gate:TriggerEnter:Part" ? enteredAt : leftAt) = z;
        }
        EXPECT_THAT(journal, ElementsAre("Gate:TriggerEnter:Part", "Gate:TriggerExit:Part"));
        EXPECT_NEAR(enteredAt, 0.74f, 0.015f);
        EXPECT_NEAR(leftAt, -0.76f, 0.015f);
    }
}

TEST_F(PhysicsTest, LeavingTheWorldInsideATriggerGivesTheExit) {
    struct Case {
        const char* how;
        void (*leave)(engine::GameObject&, engine::Collider&);
    };
    const Case cases[] = {
        {"deactivate object", [](engine::GameObject& o, engine::Collider&) { o.SetActive(false); }},
        {"disable collider", [](engine::GameObject&, engine::Collider& c) { c.SetEnabled(false); }},
        {"destroy object", [](engine::GameObject& o, engine::Collider&) { engine::Destroy(&o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        engine::ResetEngine();
        journal.clear();
        auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
        auto* visitor = Sphere("Visitor", {0, 0, 0}, 0.5f);
        visitor->gameObject().AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        Listen(*zone);
        StepPhysics(2);
        ASSERT_THAT(journal, ElementsAre("Zone:TriggerEnter:Visitor"));

        c.leave(visitor->gameObject(), *visitor);
        StepPhysics(3);
        EXPECT_THAT(journal, ElementsAre("Zone:TriggerEnter:Visitor", "Zone:TriggerExit:Visitor"));
    }
}

TEST_F(PhysicsTest, ReenabledColliderInsideATriggerEntersAgain) {
    auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* visitor = Sphere("Visitor", {0, 0, 0}, 0.5f);
    visitor->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Listen(*zone);
    StepPhysics(2);
    visitor->gameObject().SetActive(false);
    StepPhysics(2);
    visitor->gameObject().SetActive(true);
    StepPhysics(2);
    EXPECT_THAT(journal,
                ElementsAre("Zone:TriggerEnter:Visitor", "Zone:TriggerExit:Visitor", "Zone:TriggerEnter:Visitor"));
}

// Trigger messages need a rigidbody on at least one side.
TEST_F(PhysicsTest, TriggerPairsReportOnlyWithARigidbody) {
    struct Case {
        const char* pair;
        bool otherIsTrigger;
        bool otherHasBody;
        bool triggerHasBody;
        bool reports;
    };
    const Case cases[] = {
        {"static trigger, static collider", false, false, false, false},
        {"static trigger, static trigger", true, false, false, false},
        {"static trigger, kinematic body", false, true, false, true},
        {"kinematic trigger, static collider", false, false, true, true},
        {"static trigger, kinematic trigger", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        engine::ResetEngine();
        journal.clear();
        auto* trigger = Box("Trigger", {0, 0, 0}, {2, 2, 2}, true);
        if (c.triggerHasBody) trigger->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* other = Sphere("Other", {0.5f, 0, 0}, 0.5f, c.otherIsTrigger);
        if (c.otherHasBody) other->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Listen(*trigger);
        StepPhysics(3);
        EXPECT_EQ(Count(journal, "Trigger:TriggerEnter:Other"), c.reports ? 1 : 0);
    }
}

TEST_F(PhysicsTest, ContactsReachTheRigidbodyObjectOfAChildCollider) {
    engine::GameObject* root = Object("Root", {0, 3, 0});
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    engine::GameObject* part = Object("Part", {0, 3, 0}, root);
    part->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    Listen(*body);
    Box("Pad", {0, 3, 0}, {2, 2, 2}, true);

    StepPhysics(2);
    EXPECT_THAT(journal, ElementsAre("Root:TriggerEnter:Pad"));
}

TEST_F(PhysicsTest, LandingGivesOneCollisionEnterOnBothSides) {
    auto* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* ball = Sphere("Ball", {0, 2, 0}, 0.5f);
    ball->gameObject().AddComponent<engine::Rigidbody>();
    ContactJournal* ballLog = Listen(*ball);
    Listen(*ground);

    StepPhysics(150);  // falls, lands, comes to rest and sleeps

    EXPECT_EQ(Count(journal, "Ball:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count(journal, "Ground:CollisionEnter:Ball"), 1);
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const engine::Collision& hit = ballLog->collisions.front();
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, &ground->gameObject());
    EXPECT_EQ(hit.transform, &ground->transform());
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    EXPECT_GT(hit.normal.y, 0.9f);  // from the ground towards the ball
    // Falling 1.5 m gives about 5.4 m/s downwards at impact.
    EXPECT_NEAR(hit.relativeVelocity.y, -5.4f, 0.4f);
}

TEST_F(PhysicsTest, ABodysOwnTriggerDoesNotReportItsOwnColliders) {
    // A character: solid capsule and a larger sphere trigger on the same body.
    auto* body = Capsule("Prisoner", {0, 0, 0});
    body->SetIsKinematic(true);
    auto* reach = body->gameObject().AddComponent<engine::SphereCollider>();
    reach->SetRadius(1.0f);
    reach->SetIsTrigger(true);
    Listen(*body);
    auto* visitor = Sphere("Player", {0.8f, 0, 0}, 0.3f);
    visitor->gameObject().AddComponent<engine::Rigidbody>()->SetUseGravity(false);

    StepPhysics(3);
    EXPECT_THAT(journal, ElementsAre("Prisoner:TriggerEnter:Player"));
}

namespace {

// Like a finish line: the trigger switches itself off on the first visitor.
class SwitchOffOnEnter : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider&) override { GetComponent<engine::Collider>()->SetEnabled(false); }
};

}  // namespace

TEST_F(PhysicsTest, TriggerSwitchedOffInItsOwnEnterReportsTheExitOnce) {
    auto* line = Box("Line", {0, 0, 0}, {4, 4, 1}, true);
    line->gameObject().AddComponent<SwitchOffOnEnter>();
    Listen(*line);
    auto* runner = Sphere("Runner", {0, 0, -2}, 0.5f);
    auto* body = runner->gameObject().AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    Listen(*runner);
    body->SetVelocity({0, 0, 2});

    StepPhysics(100);  // runs right through where the line was

    EXPECT_EQ(Count(journal, "Line:TriggerEnter:Runner"), 1);
    EXPECT_EQ(Count(journal, "Runner:TriggerEnter:Line"), 1);
    EXPECT_EQ(Count(journal, "Line:TriggerExit:Runner"), 1);
    EXPECT_EQ(Count(journal, "Runner:TriggerExit:Line"), 1);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(PhysicsTest, SwitchingABodyInsideATriggerBetweenKinematicAndDynamicKeepsTheOverlap) {
    auto* zone = Box("Zone", {0, 0, 0}, {6, 6, 6}, true);
    Listen(*zone);
    auto* body = Sphere("Guard", {0, 0, 0}, 0.5f)->gameObject().AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    StepPhysics(2);
    body->SetIsKinematic(false);
    body->SetUseGravity(false);
    StepPhysics(2);
    body->SetIsKinematic(true);
    StepPhysics(2);
    EXPECT_THAT(journal, ElementsAre("Zone:TriggerEnter:Guard"));
}

// Each solid collider of a body meets a trigger on its own, as placed on the body (its object's
// offset, the body's turn, its centre, its scale).
TEST_F(PhysicsTest, EachColliderOfABodyEntersATriggerWhereItsPlacedVolumeReachesIt) {
    engine::GameObject* root = Object("Root", {0, 0, 0});
    root->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // its x is the world's -z, its z the world's x
    root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    engine::GameObject* left = Create("Left", root);
    left->transform().SetLocalPosition({-2, 0, 0});
    left->transform().SetLocalScale({2, 2, 2});
    auto* ball = left->AddComponent<engine::SphereCollider>();
    ball->SetRadius(0.5f);
    ball->SetCenter({0, 0, 0.5f});  // scaled and turned: a 1 m ball at (1, 0, 2)
    engine::GameObject* right = Create("Right", root);
    right->transform().SetLocalPosition({2, 0, 0});  // a 1 m cube at (0, 0, -2)
    right->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* probe = Box("Probe", {1, 0, 3.55f}, {1, 1, 1}, true);  // 5 cm clear of the ball
    Listen(*probe);

    StepPhysics(2);
    EXPECT_THAT(journal, IsEmpty());
    probe->transform().SetPosition({1, 0, 3.45f});  // 5 cm into the ball, 7 cm clear of it without its centre
    StepPhysics(2);
    EXPECT_THAT(journal, ElementsAre("Probe:TriggerEnter:Left"));
    probe->transform().SetPosition({0.9f, 0, -2});
    StepPhysics(2);
    EXPECT_THAT(journal, ElementsAre("Probe:TriggerEnter:Left", "Probe:TriggerExit:Left", "Probe:TriggerEnter:Right"));
}

// A shape that changes in place leaves or enters by its new size at the next step.
TEST_F(PhysicsTest, ResizedCollidersLeaveAndEnterTriggersByTheirNewSize) {
    struct Case {
        const char* what;
        void (*resize)(engine::BoxCollider& zone, engine::SphereCollider& visitor, bool grow);
    };
    const Case cases[] = {
        {"visitor resized", [](engine::BoxCollider&, engine::SphereCollider& visitor,
                               bool grow) { visitor.SetRadius(grow ? 0.3f : 0.1f); }},
        {"trigger resized",
         [](engine::BoxCollider& zone, engine::SphereCollider&, bool grow) {
             zone.SetSize(grow ? Vector3{2.2f, 2.2f, 2.2f} : Vector3{1.2f, 1.2f, 1.2f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ResetEngine();
        journal.clear();
        auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);  // faces at +-1
        auto* visitor = Sphere("Visitor", {0, 0, 1.2f}, 0.5f);
        visitor->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Listen(*zone);
        StepPhysics(2);
        c.resize(*zone, *visitor, false);  // 0.1 m ball or 0.6 m faces: 0.1 m or more apart
        StepPhysics(2);
        c.resize(*zone, *visitor, true);  // 0.3 m ball or 1.1 m faces: 0.1 m or more in
        StepPhysics(2);
        EXPECT_THAT(journal,
                    ElementsAre("Zone:TriggerEnter:Visitor", "Zone:TriggerExit:Visitor", "Zone:TriggerEnter:Visitor"));
    }
}

TEST_F(PhysicsTest, TriggersIgnoreLayersThatDoNotCollide) {
    constexpr int kZoneLayer = 9;
    constexpr int kVisitorLayer = 8;
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->gameObject().SetLayer(kZoneLayer);
    auto* visitor = Sphere("Visitor", {0, 0, 0}, 0.5f);
    visitor->gameObject().SetLayer(kVisitorLayer);
    visitor->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Listen(*zone);
    engine::Physics::IgnoreLayerCollision(kZoneLayer, kVisitorLayer);
    StepPhysics(2);
    const std::vector<std::string> whileIgnored = journal;
    engine::Physics::IgnoreLayerCollision(kZoneLayer, kVisitorLayer, false);
    StepPhysics(2);
    EXPECT_THAT(whileIgnored, IsEmpty());
    EXPECT_THAT(journal, ElementsAre("Zone:TriggerEnter:Visitor"));
}

TEST_F(PhysicsTest, ABodyAsleepInsideATriggerStaysInside) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* zone = Box("Zone", {0, 1, 0}, {4, 2, 4}, true);
    auto* ball = Sphere("Ball", {0, 1, 0}, 0.5f);
    auto* body = ball->gameObject().AddComponent<engine::Rigidbody>();
    Listen(*zone);

    StepPhysics(200);  // lands, rests and falls asleep
    ASSERT_TRUE(body->IsSleeping());
    EXPECT_THAT(journal, ElementsAre("Zone:TriggerEnter:Ball"));
}
