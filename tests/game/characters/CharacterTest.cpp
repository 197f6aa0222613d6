/*
 * Tests a fighter's life on the shipped character prefab: first-frame reset, hits, death as a
 * ragdoll, body animations, revival and game-wide events. Spawn builds the body switched off,
 * fills in the fighter's fields, switches it on and runs one frame, so its callers start from a
 * reset character with 10 health and 3 power. The fixture's root points at the last character
 * spawned, and Limb, Limp and Stiff look at the body through it. Tests that predict or repeat
 * random throws set the seed first.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/ui/UIAnimator.h"
#include "game/characters/Character.h"
#include "game/events/GameplayEvents.h"
#include "support/HeadlessFixture.h"

namespace {

// The smallest concrete fighter: counts the start notifications it hears and opens up its state.
class TestCharacter : public Character {
public:
    void HandleStartGameEvent() override { ++startGameEvents; }

    using Character::m_health;
    using Character::m_maxHealth;
    using Character::m_maxPower;
    using Character::m_power;
    using Character::m_ragdollPushForce;
    using Character::m_ragdollRigidBodies;
    using Character::m_ragdollsParent;
    using Character::m_ragdollTorqueForce;
    using Character::m_attackTime;

    int startGameEvents = 0;
};

// After one physics step a limb's backward speed equals kPush and its spin is kSpin times the
// random axis, so both can be compared directly with velocities.
constexpr float kPush = 4.0f;
constexpr float kSpin = 40.0f;

class CharacterTest : public testing_support::HeadlessTest {
protected:
    // The shipped six-part character with a test fighter on it, facing world +x, after its first frame.
    TestCharacter* Spawn(const std::function<void(engine::GameObject&)>& beforeCreation = {}) {
        // The body is put together while switched off, because activation already reads the fields
        // set below: without m_ragdollsParent it throws, as the last test shows.
        root = engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/Character"));
        root->SetActive(false);
        root->transform().SetPosition({2, 0, 3});
        // A yaw of 90 degrees turns forward from +z to +x, which makes backwards -x in the
        // expected pushes.
        root->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
        // The capsule then keeps its place without a floor, while the limbs still fall under their
        // own gravity once they go limp.
        root->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* character = root->AddComponent<TestCharacter>();
        character->m_maxHealth = 10.0f;
        character->m_maxPower = 3.0f;
        character->m_ragdollPushForce = kPush;
        character->m_ragdollTorqueForce = kSpin;
        character->m_ragdollsParent.Reset(&root->transform().Find("Ragdolls")->gameObject());
        // Runs after the defaults and before activation, so a test can override a field or change
        // child objects before the character collects them.
        if (beforeCreation) beforeCreation(*root);
        root->SetActive(true);
        Step();
        return character;
    }

    engine::Rigidbody* Limb(const char* name) const {
        return root->transform().Find(std::string("Ragdolls/") + name)->gameObject().GetComponent<engine::Rigidbody>();
    }
    engine::Animator* BodyAnimator() const { return root->GetComponent<engine::Animator>(); }
    PXCore::UI::UIAnimator* BodyUIAnimator() const { return root->GetComponent<PXCore::UI::UIAnimator>(); }
    // Limp and Stiff are not opposites: a body with only some limbs kinematic fails both, so a
    // half-finished switch shows up. An empty body list would pass the loop; the first test
    // asserts that there are six.
    bool Limp(const TestCharacter& character) const {
        for (const auto& body : character.m_ragdollRigidBodies)
            if (body->isKinematic()) return false;
        return !BodyAnimator()->enabled();
    }
    bool Stiff(const TestCharacter& character) const {
        for (const auto& body : character.m_ragdollRigidBodies)
            if (!body->isKinematic()) return false;
        return BodyAnimator()->enabled();
    }

    engine::GameObject* root = nullptr;
};

TEST_F(CharacterTest, ResetsOnItsFirstFrameWithEveryRagdollBodyFoundInactiveOnesIncluded) {
    TestCharacter* character =
        Spawn([](engine::GameObject& body) { body.transform().Find("Ragdolls/HandL")->gameObject().SetActive(false); });

    EXPECT_FALSE(character->IsDead());
    EXPECT_EQ(character->m_health, 10.0f);
    EXPECT_EQ(character->m_power, 3.0f);
    ASSERT_EQ(character->m_ragdollRigidBodies.size(), 6u) << "body, head, two hands, two legs";
    bool handFound = false;
    for (const auto& body : character->m_ragdollRigidBodies) handFound |= body.Get() == Limb("HandL");
    EXPECT_TRUE(handFound) << "the switched-off hand is part of the ragdoll";
    EXPECT_TRUE(Stiff(*character));
    StepPhysics(20);
    EXPECT_EQ(root->transform().position(), (engine::Vector3{2, 0, 3}))
        << "the limbs do not shove the capsule they sit in";

    character->Hitted(10.0f);
    EXPECT_FALSE(Limb("HandL")->isKinematic()) << "the inactive hand goes limp with the rest";
}

TEST_F(CharacterTest, AHitTakesHealthAndOnlyAHitToZeroOrBelowKills) {
    struct Case {
        float damage;
        float health;
        bool dead;
    };
    // Health starts at 10 and is not clamped at either end: 10 - 12.5 gives -2.5, and a damage of
    // -5 raises it to 15, above m_maxHealth. Exactly 0 already counts as dead.
    for (const Case& c :
         {Case{4.0f, 6.0f, false}, Case{10.0f, 0.0f, true}, Case{12.5f, -2.5f, true}, Case{-5.0f, 15.0f, false}}) {
        SCOPED_TRACE("damage " + std::to_string(c.damage));
        // The attacker is spawned first so that root belongs to the victim; Limp reads the
        // animator from root and would otherwise check the wrong body.
        TestCharacter* attacker = Spawn();
        TestCharacter* character = Spawn();
        attacker->Hit(*character, c.damage);
        EXPECT_EQ(character->m_health, c.health);
        EXPECT_EQ(character->IsDead(), c.dead);
        EXPECT_EQ(Limp(*character), c.dead);
    }
}

TEST_F(CharacterTest, DeathPushesEveryLimbBackwardsAndUpAndSpinsItOnARandomAxis) {
    // Each part's own push and spin, before the joints between the parts share them out.
    TestCharacter* character = Spawn([](engine::GameObject& body) {
        for (engine::CharacterJoint* joint : body.GetComponentsInChildren<engine::CharacterJoint>(true))
            joint->SetEnabled(false);
    });
    // The same draws the death will make: the push's height, then the two spin components.
    engine::Random::InitState(1234);
    const float lift = engine::Random::Range(1.0f, 1.5f);
    // Elements in braces are evaluated left to right, so x is drawn before y; another order would
    // give a different axis from the same seed.
    const engine::Vector3 spinAxis{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), 0.0f};
    // The axis must be longer than 7 / 40 = 0.175. A slower spin would stay under the default
    // limit and could not show that death raises it.
    ASSERT_GT(spinAxis.magnitude() * kSpin, 7.0f) << "pick a seed whose spin beats a body's default limit";
    // Rewinds the generator to the same sequence. An extra draw between here and the push would
    // shift the numbers and break the expectation.
    engine::Random::InitState(1234);

    character->Hitted(10.0f);
    StepPhysics(1);

    // One step of gravity has already acted when the velocities are read. With a lift of 1.25 and
    // a step of 0.02 s the upward speed is 1.25 * 4 - 9.81 * 0.02 = 4.804.
    const float dt = engine::Time::fixedDeltaTime();
    // Facing +x, backwards is -x.
    const engine::Vector3 expected{-kPush, lift * kPush - 9.81f * dt, 0.0f};
    for (const char* limb : {"Head", "HandL", "HandR"}) {
        SCOPED_TRACE(limb);
        const engine::Rigidbody* body = Limb(limb);
        EXPECT_NEAR((body->velocity() - expected).magnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR((body->angularVelocity() - spinAxis * kSpin).magnitude(), 0.0f, 0.05f * kSpin);
        EXPECT_EQ(body->maxAngularVelocity(), Character::RAGDOLL_MAX_ANGULAR_VELOCITY);
    }
    EXPECT_GE(lift, 1.0f);
    EXPECT_LE(lift, 1.5f);
}

TEST_F(CharacterTest, ADeadCharacterHitAgainIsPushedAgain) {
    // Without spin the limbs fly side by side and never knock into each other.
    TestCharacter* character =
        Spawn([](engine::GameObject& body) { body.GetComponent<TestCharacter>()->m_ragdollTorqueForce = 0.0f; });
    character->Hitted(10.0f);
    StepPhysics(1);
    const float firstPush = Limb("Head")->velocity().x;
    ASSERT_NEAR(firstPush, -kPush, 1e-3f);

    character->Hitted(3.0f);
    StepPhysics(1);

    EXPECT_EQ(character->m_health, -3.0f);
    EXPECT_TRUE(character->IsDead());
    // Two pushes of -4 make -8: the second adds to the speed instead of setting it. The x
    // component is compared because gravity does not touch it.
    EXPECT_NEAR(Limb("Head")->velocity().x, 2.0f * -kPush, 1e-3f) << "a second push on top of the first";
}

TEST_F(CharacterTest, BodyAnimationsStartFromTheirOwnStartTimeAndNeverRestartThemselves) {
    struct Case {
        const char* state;
        void (Character::*play)();
        float start;
    };
    for (const Case& c : {Case{Character::ANIM_ANIM_RUNARMS, &Character::PlayRunAnimation, 0.25f},
                          Case{Character::ANIM_ANIM_WALK_ARMS, &Character::PlayWalkAnimation, 0.0f},
                          Case{Character::ANIM_ANIM_FIGHT, &Character::PlayFightAnimation, 0.0f}}) {
        SCOPED_TRACE(c.state);
        TestCharacter* character = Spawn();
        Step(2);
        ASSERT_EQ(BodyUIAnimator()->GetCurrentAnim(), Character::ANIM_ANIM_IDLE) << "the controller starts idle";

        (character->*c.play)();
        Step();
        const engine::AnimatorStateInfo started = BodyAnimator()->GetCurrentAnimatorStateInfo(0);
        ASSERT_TRUE(started.IsName(c.state));
        // Normalized time counts in clip lengths, so one frame adds deltaTime / length. With a 1 s
        // clip and a 0.02 s frame, a start at 0.25 reads 0.27 after the first step.
        const float firstFrame = engine::Time::deltaTime() / started.length;
        EXPECT_NEAR(started.normalizedTime, c.start + firstFrame, 1e-4f);

        // Ten more frames move the time away from the start, so a restart would fall back to
        // c.start + firstFrame and miss before + firstFrame.
        Step(10);
        ASSERT_EQ(BodyUIAnimator()->GetCurrentAnim(), c.state);
        const float before = BodyAnimator()->GetCurrentAnimatorStateInfo(0).normalizedTime;
        (character->*c.play)();
        Step();
        EXPECT_NEAR(BodyAnimator()->GetCurrentAnimatorStateInfo(0).normalizedTime, before + firstFrame, 1e-4f)
            << "asking for the playing animation goes on with it";
    }
}

TEST_F(CharacterTest, ResetAfterDeathStandsTheCharacterUpWhereItLies) {
    TestCharacter* character = Spawn();
    root->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 3});
    character->Hitted(10.0f);
    // Changed after the death, so that the full power and zero attack time checked below can only
    // come from the reset.
    character->m_attackTime = 0.7f;
    character->m_power = 0.0f;
    StepPhysics(5);
    // Read right before the reset, so the later equality shows that the character is not sent back
    // to its spawn point.
    const engine::Vector3 lying = root->transform().position();

    // No step follows before the checks, so the whole reset has to happen within this call.
    GameplayEvents::SendResetEvent();

    EXPECT_FALSE(character->IsDead());
    EXPECT_EQ(character->m_health, 10.0f);
    EXPECT_EQ(character->m_power, 3.0f);
    EXPECT_EQ(character->m_attackTime, 0.0f);
    EXPECT_TRUE(Stiff(*character));
    EXPECT_EQ(root->GetComponent<engine::Rigidbody>()->velocity(), engine::Vector3::zero());
    EXPECT_EQ(root->transform().position(), lying);
}

TEST_F(CharacterTest, AKilledCharacterFallsAsOneFigure) {
    auto* floor = Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    TestCharacter* character = Spawn();
    StepPhysics(10);
    EXPECT_EQ(engine::PhysicsWorld::Get().bullet().getNumConstraints(), 0) << "the living pay nothing for the links";

    character->Hitted(10.0f);
    // Six parts need five links, one from each other part to the body. They are counted right
    // after the hit, with no physics step in between.
    EXPECT_EQ(engine::PhysicsWorld::Get().bullet().getNumConstraints(), 5) << "head, hands and legs on the body";
    StepPhysics(50);  // a second of falling, spinning and landing

    const engine::Vector3 body = Limb("Body")->transform().position();
    for (const char* limb : {"Head", "HandL", "HandR", "LegL", "LegR"}) {
        SCOPED_TRACE(limb);
        EXPECT_LT(engine::Vector3::Distance(Limb(limb)->transform().position(), body), 0.8f) << "within arm's reach";
    }
    EXPECT_GT(engine::Vector3::Distance(body, engine::Vector3{2, 1, 3}), 0.3f) << "the body was thrown";

    GameplayEvents::SendResetEvent();
    EXPECT_EQ(engine::PhysicsWorld::Get().bullet().getNumConstraints(), 0);
}

// Over the first seconds of a fall, thrown hard and spun, the limbs stay on their anchors: a few
// millimetres on average, a few centimetres at worst.
TEST_F(CharacterTest, AThrownRagdollKeepsItsLimbsOnTheirAnchors) {
    auto* floor = Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    float gapSum = 0;
    float worstSum = 0;
    int gaps = 0;
    constexpr int kFalls = 12;
    for (int seed = 1; seed <= kFalls; ++seed) {
        // Seeding before each spawn gives twelve different throws that repeat on every run.
        engine::Random::InitState(seed);
        TestCharacter* character = Spawn();
        character->m_ragdollPushForce = 12.0f;
        StepPhysics(10);
        character->Hitted(10.0f);
        float worst = 0;
        // 150 steps are 3 s at 50 steps a second. Each joint's anchor is placed in the world
        // twice, once from its own limb and once from the body it hangs on; a joint that holds
        // perfectly puts both at the same point. Five joints give 750 gaps a fall.
        for (int step = 0; step < 150; ++step) {
            StepPhysics(1);
            for (const engine::CharacterJoint* joint : root->GetComponentsInChildren<engine::CharacterJoint>()) {
                const engine::Vector3 own = joint->transform().TransformPoint(joint->anchor());
                const engine::Vector3 other =
                    joint->connectedBody()->transform().TransformPoint(joint->connectedAnchor());
                const float gap = engine::Vector3::Distance(own, other);
                worst = std::max(worst, gap);
                gapSum += gap;
                ++gaps;
            }
        }
        worstSum += worst;
        // Removes the fallen figure before the next one is spawned in the same place.
        engine::World::Get().Destroy(*root);
        Step();
    }
    EXPECT_LT(gapSum / gaps, 0.01f) << "mean gap";
    // This averages the worst gap of each fall, so a single fall may pass 0.1 m if the others stay
    // well below it.
    EXPECT_LT(worstSum / kFalls, 0.1f) << "mean of each fall's worst gap";
}

TEST_F(CharacterTest, HearsTheGameWideNotificationsOnlyWhileActive) {
    TestCharacter* character = Spawn();
    GameplayEvents::SendStartGameEvent();
    EXPECT_EQ(character->startGameEvents, 1);

    // 10 - 20 = -10 kills the character, so a reset that got through would show as a living one.
    character->Hitted(20.0f);
    root->SetActive(false);
    GameplayEvents::SendStartGameEvent();
    GameplayEvents::SendResetEvent();
    EXPECT_EQ(character->startGameEvents, 1);
    EXPECT_TRUE(character->IsDead()) << "no reset reached the inactive character";
}

TEST_F(CharacterTest, MissingPartsFailWithTheirNames) {
    engine::GameObject* bare = Create("Bare");
    bare->SetActive(false);
    auto* character = bare->AddComponent<TestCharacter>();
    try {
        bare->SetActive(true);
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "a character without ragdolls must not come to life quietly";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("m_ragdollsParent"), std::string::npos) << e.what();
    }
    // An object without limbs is enough here; it takes the parent out of the picture and leaves
    // the UIAnimator as the missing part.
    character->m_ragdollsParent.Reset(bare);
    try {
        character->PlayIdleAnimation();
        FAIL() << "playing needs a UIAnimator";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("UIAnimator"), std::string::npos) << e.what();
    }
}

}  // namespace
