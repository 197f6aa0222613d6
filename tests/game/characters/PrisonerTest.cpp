/*
 * Checks a prisoner's life from waiting, through being freed by the player's touch, to following,
 * fighting and dying. Tests place prisoners first, then call StartLevel, which adds the player and
 * sends the start event, and use WalkInto where one has to be freed through real physics contact.
 * Results are read back from the prisoner, the player's list, the flock and the material on each
 * body part. Checks on the prisoner's state follow a Step, which gives it a frame to react.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/gameplay/flocking/FlockAgent.h"
#include "framework/gameplay/flocking/FlockManager.h"
#include "game/characters/Player.h"
#include "game/characters/PlayfieldFixture.h"
#include "game/characters/Prisoner.h"
#include "game/core/GameManager.h"
#include "game/events/GameplayEvents.h"
#include "game/screens/GameScreens.h"

namespace {

using character_tests::SetField;
using States = Prisoner::States;

// Each body part's look while waiting and once freed: the suit, or the skin of the head and hands.
struct PartLook {
    const char* part;
    const char* normal;
    const char* faded;
};
// The part names are children of "Ragdolls", as LookOf looks them up. Looks are compared as
// pointers, so the checks need Assets::Load to return the same material object that the prisoner's
// renderer uses.
constexpr PartLook kParts[] = {{"Body", "Materials/Prisoner", "Materials/PrisonerFaded"},
                               {"Head", "Materials/Skin", "Materials/SkinFaded"},
                               {"HandL", "Materials/Skin", "Materials/SkinFaded"},
                               {"HandR", "Materials/Skin", "Materials/SkinFaded"},
                               {"LegL", "Materials/Prisoner", "Materials/PrisonerFaded"},
                               {"LegR", "Materials/Prisoner", "Materials/PrisonerFaded"}};

class PrisonerTest : public character_tests::PlayfieldTest {
protected:
    // Call it after placing the prisoners that should get the start event. The first Step gives
    // the player its first frame before the event is sent, and the second lets the characters
    // react to it. The acceleration time is set to zero before that first frame.
    void StartLevel() {
        m_player = SpawnPlayer();
        SetField(*m_player, "m_accelerationTime", 0.0f);
        Step();
        GameplayEvents::SendStartGameEvent();
        Step();
    }
    // Walks the player along +z until `prisoner` is freed (or gives up).
    void WalkInto(const Prisoner& prisoner) {
        m_player->ControlStart();
        m_player->ControlChanged({0.0f, 0.3f});
        // The limit of 200 physics steps ends the walk if the prisoner is not reached. Nothing
        // fails here in that case, so the caller has to check the result, and the player is
        // stopped either way.
        for (int i = 0; i < 200 && !Freed(prisoner); ++i) StepPhysics(1);
        m_player->ControlStop();
    }
    // Being in the player's list is what counts as freed. The prisoner's own FOLLOW state is
    // checked separately, after one more Step.
    bool Freed(const Prisoner& prisoner) const {
        for (const auto& freed : m_player->Prisoners())
            if (freed.Get() == &prisoner) return true;
        return false;
    }
    static std::shared_ptr<const engine::Material> LookOf(const Prisoner& prisoner, const char* part) {
        return prisoner.transform()
            .Find(std::string("Ragdolls/") + part)
            ->gameObject()
            .GetComponent<engine::MeshRenderer>()
            ->sharedMaterial();
    }
    static std::shared_ptr<const engine::Material> Material(const char* path) {
        return engine::Assets::Load<engine::Material>(path);
    }
    static std::size_t Notices() { return engine::FindObjectsOfType<AddPrisonerScreen>().size(); }

    Player* m_player = nullptr;
};

TEST_F(PrisonerTest, WaitsFadedKinematicAndStillUntilTheGameStarts) {
    Prisoner* prisoner = SpawnPrisoner({0, 0, 3});
    StartLevel();
    for (const PartLook& look : kParts) EXPECT_EQ(LookOf(*prisoner, look.part), Material(look.faded)) << look.part;
    EXPECT_TRUE(prisoner->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(prisoner->GetComponent<engine::SphereCollider>()->enabled());
    EXPECT_TRUE(prisoner->IsState(States::IDLE));
    EXPECT_FALSE(prisoner->GetComponent<PXGameplay::FlockAgent>()->canMove());
    // A waiting prisoner already belongs to the flock; only its agent's movement is off.
    EXPECT_EQ(m_manager->FlockManager()->SizeOfFlock(), 1);
}

TEST_F(PrisonerTest, ThePlayersTouchFreesItOnce) {
    Prisoner* prisoner = SpawnPrisoner({0, 0, 3});
    StartLevel();
    WalkInto(*prisoner);
    ASSERT_TRUE(Freed(*prisoner));
    for (const PartLook& look : kParts) EXPECT_EQ(LookOf(*prisoner, look.part), Material(look.normal)) << look.part;
    EXPECT_FALSE(prisoner->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(prisoner->GetComponent<engine::SphereCollider>()->enabled());
    // Fatal, because the lines below dereference the notice that must exist.
    ASSERT_EQ(Notices(), 1u);
    const engine::Vector3 notice = engine::FindObjectOfType<AddPrisonerScreen>()->transform().position();
    const engine::Vector3 player = m_player->transform().position();
    // The prefab's own y serves as the height above the player: a player at y 0 gets the notice at
    // exactly that height.
    const float height = engine::Resources::Load("Prefabs/UI/AddPrisonerNotice")->transform().position().y;
    EXPECT_NEAR(notice.x, player.x, 1e-4f);
    EXPECT_NEAR(notice.y, player.y + height, 1e-4f);
    // The z tolerance is wider because the player walks along z and may have moved on a little
    // since the touch.
    EXPECT_NEAR(notice.z, player.z, 0.2f) << "where the player stood when it touched the prisoner";
    // Without a parent the notice stays where it appeared instead of moving with the player.
    EXPECT_EQ(engine::FindObjectOfType<AddPrisonerScreen>()->transform().parent(), nullptr);
    Step();
    EXPECT_TRUE(prisoner->IsState(States::FOLLOW));
    EXPECT_TRUE(prisoner->GetComponent<PXGameplay::FlockAgent>()->canMove());

    // Walking on through it touches it again: its trigger is off.
    m_player->ControlStart();
    StepPhysics(30);
    EXPECT_EQ(m_player->Prisoners().size(), 1u);
    EXPECT_EQ(Notices(), 1u);
}

TEST_F(PrisonerTest, OnlyThePlayerFreesIt) {
    Prisoner* prisoner = SpawnPrisoner({0, 0, 3});
    Prisoner* other = SpawnPrisoner({0, 0, 8});
    StartLevel();
    // The callback is called directly with another prisoner's collider, so no contact between the
    // two, placed 5 units apart, is needed.
    prisoner->OnTriggerEnter(*other->GetComponent<engine::Collider>());
    Step();
    EXPECT_TRUE(prisoner->IsState(States::IDLE));
    EXPECT_TRUE(m_player->Prisoners().empty());
}

struct AnimationCase {
    float speed;
    const char* animation;
};

class FollowAnimationTest : public PrisonerTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(FollowAnimationTest, FollowerRunsFromTwoMetresPerSecond) {
    Prisoner* prisoner = SpawnPrisoner({0, 0, 3});
    StartLevel();
    WalkInto(*prisoner);
    Step();
    ASSERT_TRUE(prisoner->IsState(States::FOLLOW));
    // FollowOnUpdate picks the animation from the body's velocity, so the speed is set just before
    // the call.
    prisoner->GetComponent<engine::Rigidbody>()->SetVelocity({GetParam().speed, 0, 0});
    prisoner->FollowOnUpdate();
    Step(2);  // the animator switches on its next update
    // Stepping can change the velocity, so it is set again to keep the second choice at the same
    // speed.
    prisoner->GetComponent<engine::Rigidbody>()->SetVelocity({GetParam().speed, 0, 0});
    prisoner->FollowOnUpdate();
    EXPECT_EQ(prisoner->GetComponent<PXCore::UI::UIAnimator>()->GetCurrentAnim(), GetParam().animation);
}

// The pair brackets the limit: 1.99 still idles and exactly 2.0 runs, so the running range
// includes 2.
INSTANTIATE_TEST_SUITE_P(Speeds, FollowAnimationTest,
                         ::testing::Values(AnimationCase{1.99f, Character::ANIM_ANIM_IDLE},
                                           AnimationCase{2.0f, Character::ANIM_ANIM_RUNARMS}));

TEST_F(PrisonerTest, OnlyFollowersFightAReportedGuardTheOthersRememberIt) {
    Prisoner* follower = SpawnPrisoner({0, 0, 3});
    // At x 6 it stands far enough to the side for the player's walk along x 0 not to free it.
    Prisoner* waiting = SpawnPrisoner({6, 0, 0});
    StartLevel();
    WalkInto(*follower);
    Step();
    ASSERT_TRUE(follower->IsState(States::FOLLOW));
    Character* guard = SpawnGuard({0, 0, 12}, 20.0f);
    // Gives the guard its first frame before anyone is told to attack it.
    Step();
    GameplayEvents::SendPrisonerAttackEvent(guard);
    Step();
    EXPECT_TRUE(follower->IsState(States::ATTACK));
    EXPECT_FALSE(follower->GetComponent<PXGameplay::FlockAgent>()->canMove());
    EXPECT_TRUE(waiting->IsState(States::IDLE));
    EXPECT_EQ(waiting->GuardTarget(), guard);

    // 100 damage against 20 health kills the guard, leaving the follower without a target.
    guard->Hitted(100.0f);
    Step(2);
    EXPECT_TRUE(follower->IsState(States::FOLLOW)) << "no living guard left";
    EXPECT_TRUE(follower->GetComponent<PXGameplay::FlockAgent>()->canMove());
    EXPECT_TRUE(waiting->IsState(States::IDLE));
}

TEST_F(PrisonerTest, AFollowerHeldAtBarsGivesTheGuardUpAndFollowsAgain) {
    Prisoner* follower = SpawnPrisoner({0, 0, 3});
    StartLevel();
    WalkInto(*follower);
    Step();
    ASSERT_TRUE(follower->IsState(States::FOLLOW));
    // With 1000 health the guard is meant to outlast the test, so that the follower returns
    // because it cannot reach the guard and not because the guard died.
    Character* guard = SpawnGuard({0, 0, 12}, 1000.0f);
    // The bars at z 9 stand between the follower and the guard at z 12, shutting the direct way.
    SpawnBars(9, 30);
    Step();
    GameplayEvents::SendPrisonerAttackEvent(guard);
    Step();
    StepSeconds(2.5f);
    ASSERT_TRUE(follower->IsState(States::ATTACK)) << "still trying to get through";

    // Together with the 2.5 seconds before, this makes 4.5: the follower has to give up somewhere
    // between the two marks.
    StepSeconds(2.0f);
    EXPECT_TRUE(follower->IsState(States::FOLLOW));
    EXPECT_TRUE(follower->GuardsTarget().empty());
    EXPECT_TRUE(follower->GetComponent<PXGameplay::FlockAgent>()->canMove());
}

TEST_F(PrisonerTest, AKilledPrisonerLeavesThePlayersList) {
    // One unit to either side of the walking line is still close enough for the player to touch,
    // and the different z values let the player meet them one after the other.
    Prisoner* first = SpawnPrisoner({-1.0f, 0, 3});
    Prisoner* second = SpawnPrisoner({1.0f, 0, 6});
    StartLevel();
    WalkInto(*first);
    WalkInto(*second);
    ASSERT_EQ(m_player->Prisoners().size(), 2u) << "player at z " << m_player->transform().position().z;
    first->Hitted(1000.0f);
    Step();
    EXPECT_TRUE(first->IsState(States::DEAD));
    EXPECT_FALSE(first->GetComponent<PXGameplay::FlockAgent>()->canMove());
    // Fatal so that front() is not called on an empty list.
    ASSERT_EQ(m_player->Prisoners().size(), 1u);
    EXPECT_EQ(m_player->Prisoners().front().Get(), second);
}

TEST_F(PrisonerTest, DestroyingOnePrisonerEmptiesTheWholeFlock) {
    Prisoner* first = SpawnPrisoner({0, 0, 3});
    SpawnPrisoner({0, 0, 6});
    StartLevel();
    ASSERT_EQ(m_manager->FlockManager()->SizeOfFlock(), 2);
    engine::Destroy(&first->gameObject());
    Step();
    // The count drops from 2 to 0, not to 1, although only one prisoner was destroyed.
    EXPECT_EQ(m_manager->FlockManager()->SizeOfFlock(), 0);
}

}  // namespace
