/*
 * Checks the visible feedback on characters: particle bursts, camera shake, and a chasing guard's
 * mark and cones. The tests run in the playfield fixture with the real prefabs, cause a gameplay
 * change such as a hit or a pick-up, step the world and then look at the particle systems or child
 * objects. StartLevel has to come before anything that uses m_player. Where an effect must not
 * repeat, the test first waits for the old particles to die out.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/packages/vcam/CameraBrain.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/FieldOfView.h"
#include "game/characters/Guard.h"
#include "game/characters/Player.h"
#include "game/characters/PlayfieldFixture.h"
#include "game/characters/Prisoner.h"
#include "game/events/GameplayEvents.h"
#include "game/feedback/GuardAlertFeedback.h"
#include "game/level/Inventory.h"

namespace {

using character_tests::SetField;

class FeedbackTest : public character_tests::PlayfieldTest {
protected:
    // The first step lets the spawned objects start before the start event goes out, and the
    // second lets them act on it. Objects a test spawns beforehand, such as the prisoner, go
    // through the same sequence.
    void StartLevel() {
        m_player = SpawnPlayer();
        SetField(*m_player, "m_accelerationTime", 0.0f);
        Step();
        GameplayEvents::SendStartGameEvent();
        Step();
    }
    // The path must name a child that carries a particle system, since neither lookup is checked
    // for null.
    static engine::ParticleSystem& Effect(const engine::Component& owner, const std::string& path) {
        return *owner.transform().Find(path)->gameObject().GetComponent<engine::ParticleSystem>();
    }
    // Needs StartLevel first, because the guard is told that it found m_player. The step in
    // between lets the new guard start before it gets a target.
    Guard* SpawnChasingGuard(const engine::Vector3& position) {
        engine::GameObject* guard = engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/GuardTwoCones"));
        guard->transform().SetPosition(position);
        Step();
        guard->GetComponent<Guard>()->FoundPrisoner(m_player);
        return guard->GetComponent<Guard>();
    }
    // Looks at direct children only and keeps them whether they are active or not, so the cones
    // can be collected before the chase shows them.
    std::vector<engine::GameObject*> ChaseCones(const Guard& guard) const {
        std::vector<engine::GameObject*> cones;
        for (const engine::Transform* child : guard.transform().children())
            if (child->gameObject().name() == "ChaseCone") cones.push_back(&child->gameObject());
        return cones;
    }

    // Null until StartLevel has run.
    Player* m_player = nullptr;
};

TEST_F(FeedbackTest, AFreedPrisonerBurstsOnceAndADrawnOutRunRaisesDust) {
    Prisoner* prisoner = SpawnPrisoner({0, 0, 3});
    StartLevel();
    engine::ParticleSystem& burst = Effect(*prisoner, "FreedBurst");
    engine::ParticleSystem& dust = Effect(*m_player, "Dust");
    EXPECT_TRUE(burst.particles().empty()) << "no burst while it waits";

    m_player->ControlStart();
    m_player->ControlChanged({0.0f, 1.0f});
    // The flags collect what was seen over the whole run, because the burst may begin and die out
    // between two later checks.
    bool burstSeen = false, dustSeen = false;
    for (int i = 0; i < 120; ++i) {
        StepPhysics(1);
        burstSeen |= !burst.particles().empty();
        dustSeen |= dust.emitting();
    }
    EXPECT_TRUE(burstSeen);
    EXPECT_TRUE(dustSeen) << "the player ran at full speed";
    // Frames of 1/60 s see a physics step of 1/50 s in five frames of six: the run must not
    // flicker out in the frames without one.
    int runningFrames = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        runningFrames += dust.emitting() ? 1 : 0;
    }
    EXPECT_EQ(runningFrames, 60);
    EXPECT_FALSE(dust.particles().empty());
    m_player->ControlStop();
    // The wait outlasts the burst's particles, so one still alive afterwards would have to come
    // from a second burst.
    StepSeconds(1.5f);
    EXPECT_TRUE(burst.particles().empty()) << "one burst; following on does not burst again";
    EXPECT_FALSE(dust.emitting()) << "standing still raises no dust";
}

TEST_F(FeedbackTest, AHitOnThePlayerThrowsSparksAndShakesTheCamera) {
    engine::GameObject* cameraObject = Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    auto* brain = cameraObject->AddComponent<engine::CameraBrain>();
    StartLevel();
    engine::ParticleSystem& sparks = Effect(*m_player, "HitSparks");
    ASSERT_TRUE(sparks.particles().empty());

    m_player->Hitted(5.0f);
    Step();
    EXPECT_FALSE(sparks.particles().empty());
    EXPECT_TRUE(brain->IsShaking());

    // The player is not a special case: a guard that is hit throws sparks from its own child
    // effect.
    Character* guard = SpawnGuard({5, 0, 0});
    Step();
    guard->Hitted(1.0f);
    Step();
    EXPECT_FALSE(Effect(*guard, "HitSparks").particles().empty());
}

TEST_F(FeedbackTest, AChasingGuardShowsItsMarkAndConesTurningRedUntilItStops) {
    StartLevel();
    Guard* guard = SpawnChasingGuard({0, 0, 4});
    auto* feedback = guard->GetComponent<GuardAlertFeedback>();
    ASSERT_NE(feedback, nullptr);
    // Checked before use so that a missing mark fails the assertion below instead of crashing the
    // test.
    engine::GameObject* mark =
        guard->transform().Find("AlertMark") ? &guard->transform().Find("AlertMark")->gameObject() : nullptr;
    ASSERT_NE(mark, nullptr);
    // Finding the prisoner does not show the mark by itself; that happens in the step below, which
    // also brings the guard into ATTACK.
    EXPECT_FALSE(mark->activeSelf());
    const auto cones = ChaseCones(*guard);
    ASSERT_EQ(cones.size(), 2u) << "one per vision cone";

    Step();
    ASSERT_TRUE(guard->IsState(Guard::States::ATTACK));
    EXPECT_TRUE(feedback->alerted());
    EXPECT_TRUE(mark->activeSelf());
    // Taken on the first step of the alert as the baseline for the colour change measured half a
    // second later.
    const engine::Color calm = cones[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
    for (engine::GameObject* cone : cones) {
        EXPECT_TRUE(cone->activeSelf());
        // A triangle needs three vertices, so more than 2 means there is something to draw.
        EXPECT_GT(cone->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 2u) << "the fan is drawn";
    }
    StepSeconds(0.5f);
    const engine::Color red = cones[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
    EXPECT_GT(red.r, 0.9f);
    // A relative test, so the calm colour may be retuned: with a calm green of 0.8, the alerted
    // green has to be below 0.5.
    EXPECT_LT(red.g, calm.g - 0.3f) << "turned from its calm colour";

    guard->Hitted(1000.0f);
    Step(2);
    EXPECT_FALSE(feedback->alerted());
    EXPECT_FALSE(mark->activeSelf());
    for (engine::GameObject* cone : cones) EXPECT_FALSE(cone->activeSelf());
}

TEST_F(FeedbackTest, TakingAKeySparklesOnceAndUsingItDoesNot) {
    StartLevel();
    engine::GameObject* key = engine::Instantiate(*engine::Resources::Load("Prefabs/Level/Key"));
    key->transform().SetPosition({0, 0, 2});
    Step(2);
    engine::ParticleSystem& sparkle = Effect(*m_player, "KeySparkle");
    EXPECT_TRUE(sparkle.particles().empty());

    auto* inventory = m_player->GetComponent<Inventory>();
    m_player->ControlStart();
    m_player->ControlChanged({0.0f, 0.5f});
    // Stops as soon as the key is counted. The limit of 120 steps keeps a player who misses the
    // key from looping forever, and the assertion below then reports it.
    for (int i = 0; i < 120 && inventory->keys() == 0; ++i) StepPhysics(1);
    m_player->ControlStop();
    ASSERT_EQ(inventory->keys(), 1);
    Step();
    EXPECT_FALSE(sparkle.particles().empty());

    // Lets the pick-up particles die first, so that a particle seen after UseObject could only
    // come from using the key.
    StepSeconds(1.5f);
    inventory->UseObject(Inventory::ObjectType::Key);
    Step();
    EXPECT_TRUE(sparkle.particles().empty()) << "opening a door with the key is not taking one";
}

}  // namespace
