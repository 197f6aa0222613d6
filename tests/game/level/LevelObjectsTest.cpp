/*
 * Exercises keys, the inventory, doors and the finish line with the real level prefabs and
 * physics. A test teleports the player into a trigger, lets physics steps deliver the trigger
 * callbacks, and then reads the inventory count or the door's current animation. Physics steps and
 * frames are advanced separately: MoveTo runs only the former, so checks on animation are usually
 * preceded by Step or StepSeconds. A door has two separate states, whether it is unlocked and
 * which animation it plays, and the door tests check both.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/ui/UIAnimator.h"
#include "game/events/GameplayEvents.h"
#include "game/level/Door.h"
#include "game/level/DoorTriggerEnter.h"
#include "game/level/Inventory.h"
#include "game/level/Key.h"
#include "support/HeadlessFixture.h"

namespace {

using ObjectType = Inventory::ObjectType;

// Remembers the tags of the triggers its object enters.
class TriggerTags : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override { entered.push_back(other.gameObject().tag()); }
    std::vector<std::string> entered;
};

class LevelObjectsTest : public testing_support::HeadlessTest {
protected:
    // The player starts at z = -20, away from everything the tests spawn, so no trigger fires
    // before a test moves it.
    void SetUp() override {
        HeadlessTest::SetUp();
        player = Body("Player", "Player", {0, 1, -20});
        inventory = player->AddComponent<Inventory>();
        Step();
    }

    // A floating capsule, as the player's and other characters' main bodies are.
    engine::GameObject* Body(const std::string& name, const std::string& tag, const engine::Vector3& at) {
        engine::GameObject* body = Create(name);
        body->SetTag(tag);
        body->transform().SetPosition(at);
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        // Without gravity a body stays at the height it was teleported to, which the exact notice
        // positions rely on.
        body->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        return body;
    }

    engine::GameObject* Spawn(const char* prefab, const engine::Vector3& at) {
        engine::GameObject* object = engine::Instantiate(*engine::Resources::Load(prefab));
        object->transform().SetPosition(at);
        return object;
    }

    // Teleports `body` and lets the physics see it there (trigger exits can lag a step).
    void MoveTo(engine::GameObject* body, const engine::Vector3& at) {
        body->transform().SetPosition(at);
        StepPhysics(3);
    }

    // Templates are skipped because a loaded prefab carries the same name as its copies and would
    // be counted with them. Null slots in the world's list are skipped too. The returned pointers
    // do not track destruction, so wrap one in a Ref before stepping past the object's end.
    std::vector<engine::GameObject*> Named(const std::string& name) const {
        std::vector<engine::GameObject*> found;
        for (const auto& object : engine::World::Get().objects())
            if (object && !object->isTemplate() && object->name() == name) found.push_back(object.get());
        return found;
    }

    engine::GameObject* player = nullptr;
    Inventory* inventory = nullptr;
};

// The door prefab's parts: the Door is the hinged solid part, the triggers stand around it.
struct DoorParts {
    Door* door;
    PXCore::UI::UIAnimator* animator;
};

class DoorTest : public LevelObjectsTest {
protected:
    // The Door and its animator sit on the child named "Door", not on the prefab's root. The two
    // frames let the door settle into its starting animation before a test reads it.
    DoorParts SpawnDoor(const char* prefab) {
        engine::GameObject* frame = Spawn(prefab, {0, 0, 0});
        engine::GameObject& solid = frame->transform().Find("Door")->gameObject();
        Step(2);
        return {solid.GetComponent<Door>(), solid.GetComponent<PXCore::UI::UIAnimator>()};
    }
    // Inside the open-trigger, clear of the panel; then only inside the close-trigger; then out.
    static constexpr engine::Vector3 kNear{0, 1, -2};
    static constexpr engine::Vector3 kPassing{0, 1, -3.5f};
    static constexpr engine::Vector3 kAway{0, 1, -8};
};

TEST_F(LevelObjectsTest, TwoKeysPickedUpAreCountedShownAboveThePlayerAndGone) {
    engine::Ref<engine::GameObject> first(Spawn("Prefabs/Level/Key", {0, 0.6f, -10}));
    engine::Ref<engine::GameObject> second(Spawn("Prefabs/Level/Key", {0, 0.6f, -5}));
    // The prefab's own height serves as the offset above the player, so the player at y = 1 gives
    // a notice at 1 + noticeHeight.
    const float noticeHeight = engine::Resources::Load("Prefabs/Level/KeyNotice")->transform().position().y;

    MoveTo(player, {0, 1, -10});
    EXPECT_EQ(inventory->keys(), 1);
    EXPECT_FALSE(first) << "the picked-up key is destroyed";
    ASSERT_TRUE(second);
    MoveTo(player, {0, 1, -5});

    EXPECT_EQ(inventory->keys(), 2);
    EXPECT_FALSE(second);
    const std::vector<engine::GameObject*> notices = Named("KeyNotice");
    ASSERT_EQ(notices.size(), 2u);
    // The exact comparison works because only physics steps have run since the pickups, and the
    // notices rise with frames. The first notice is still at z = -10 after the player has gone on
    // to -5, so notices stay where they appeared.
    EXPECT_EQ(notices[0]->transform().position(), (engine::Vector3{0, 1 + noticeHeight, -10}));
    EXPECT_EQ(notices[1]->transform().position(), (engine::Vector3{0, 1 + noticeHeight, -5}));
    EXPECT_EQ(notices[0]->transform().parent(), nullptr);
    EXPECT_TRUE(inventory->HasObject(ObjectType::Key));
    const engine::Ref<engine::GameObject> shown(notices[1]);
    Step(2);
    EXPECT_TRUE(shown) << "floating up";
    StepSeconds(1.0f);
    EXPECT_FALSE(shown) << "a notice goes away once it has floated up";
    EXPECT_TRUE(Named("KeyNotice").empty()) << "nothing of either is left behind";
}

TEST_F(LevelObjectsTest, OnlyKeysAreHeldAndUsingOneNeverGoesBelowNone) {
    // A value other than Key. While one key is held, asking for this type must answer false and
    // using it must leave the count at 1.
    const auto other = static_cast<ObjectType>(1);
    EXPECT_FALSE(inventory->HasObject(ObjectType::Key));
    inventory->UseObject(ObjectType::Key);
    EXPECT_EQ(inventory->keys(), 0) << "no key to use leaves the count alone";

    Spawn("Prefabs/Level/Key", {0, 0.6f, -10});
    MoveTo(player, {0, 1, -10});
    EXPECT_FALSE(inventory->HasObject(other));
    inventory->UseObject(other);
    EXPECT_EQ(inventory->keys(), 1);
    inventory->UseObject(ObjectType::Key);
    EXPECT_EQ(inventory->keys(), 0);
    EXPECT_FALSE(inventory->HasObject(ObjectType::Key));
}

TEST_F(LevelObjectsTest, AKeyTagWithoutAKeyFailsOnPickup) {
    // The body carries the tag "Key" but no Key component. The pickup goes by the tag, and the
    // error thrown for the absent component comes out through the physics steps inside MoveTo.
    Body("Fake", "Key", {0, 1, -10})->GetComponent<engine::CapsuleCollider>()->SetIsTrigger(true);
    EXPECT_THROW(MoveTo(player, {0, 1, -10}), std::logic_error);
}

TEST_F(LevelObjectsTest, AKeySpinsAboutItsOwnUpAxisAtItsSpeed) {
    engine::GameObject* key = Spawn("Prefabs/Level/Key", {0, 0.6f, 5});
    key->transform().SetRotation(engine::Quaternion::Euler(0, 0, 30));  // a tilted key spins about its tilted axis
    const engine::Vector3 axis = key->transform().up();

    StepSeconds(0.5f);

    EXPECT_NEAR((key->transform().up() - axis).magnitude(), 0.0f, 1e-4f);
    // The prefab spins at 120 degrees per second, so half a second gives 60 degrees. The tilt
    // stands on the left, which makes the spin happen about the key's own axis; the reverse order
    // would turn it about the world's up axis.
    const engine::Vector3 expectedForward = engine::Quaternion::Euler(0, 0, 30) *
                                            engine::Quaternion::Euler(0, 120.0f * 0.5f, 0) * engine::Vector3::forward();
    EXPECT_NEAR((key->transform().forward() - expectedForward).magnitude(), 0.0f, 1e-3f);
}

TEST_F(LevelObjectsTest, TheFinishLineIsATriggerTaggedForThePlayer) {
    auto* seen = player->AddComponent<TriggerTags>();
    engine::GameObject* finish = Spawn("Prefabs/Level/FinishLine", {0, 0, 10});
    EXPECT_TRUE(finish->CompareTag("FinishLine"));
    MoveTo(player, {0, 1, 10});
    // Comparing the whole list also checks that several physics steps inside the trigger report a
    // single entry.
    EXPECT_EQ(seen->entered, (std::vector<std::string>{"FinishLine"}));
}

TEST_F(DoorTest, ALockedDoorStaysShutUntilOpenedAndThenNeedsNoKeyAgain) {
    const DoorParts parts = SpawnDoor("Prefabs/Level/Door");
    EXPECT_FALSE(parts.door->IsOpened());
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOORCLOSE);

    MoveTo(player, kNear);
    Step(2);
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOORCLOSE) << "a locked door ignores its open-trigger";

    // The player is still standing in the open-trigger, but the swing is started by OpenDoor
    // itself, which also unlocks the door.
    parts.door->OpenDoor();
    Step(2);
    EXPECT_TRUE(parts.door->IsOpened());
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_DOOROPEN);
    StepSeconds(0.6f);
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOOROPEN) << "the swing ends resting open";
    parts.door->OpenDoor();
    Step(2);
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOOROPEN) << "an opened door is not opened again";
}

TEST_F(DoorTest, AnUnlockedDoorSwingsAsThePlayerPassesAndOnlyThePlayer) {
    const DoorParts parts = SpawnDoor("Prefabs/Level/UnlockedDoor");
    ASSERT_TRUE(parts.door->IsOpened());

    // The guard stands where the player will stand later, so the only difference between the two
    // cases is who is in the trigger.
    Body("Guard", "Guard", kNear);
    StepPhysics(3);
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOORCLOSE) << "only the player opens doors";

    MoveTo(player, kNear);
    Step();
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_DOOROPEN);
    StepSeconds(0.3f);
    // Called 0.3 s into the swing. By the next check 0.6 s have passed since the swing began but
    // only 0.3 s since this call, so a restarted swing would have had just half the time.
    parts.door->PlayOpenDoorAnimation();
    StepSeconds(0.3f);
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOOROPEN) << "an opening door is not restarted";
    parts.door->PlayOpenDoorAnimation();
    Step(2);
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOOROPEN);

    MoveTo(player, kPassing);
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOOROPEN) << "still inside the close-trigger";
    MoveTo(player, kAway);
    Step();
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_DOORCLOSE);
    StepSeconds(0.6f);
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOORCLOSE);

    // The door opens again without OpenDoor being called, so closing it did not lock it.
    MoveTo(player, kNear);
    Step();
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_DOOROPEN) << "it stays unlocked";
}

TEST_F(DoorTest, LeavingTheCloseTriggerShutsALockedDoorUnlessItIsShutAlready) {
    const DoorParts parts = SpawnDoor("Prefabs/Level/Door");
    MoveTo(player, kPassing);
    MoveTo(player, kAway);
    Step();
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_IDLEDOORCLOSE) << "a closed door is not swung shut again";

    // A door still swinging open when the player turns back.
    parts.animator->PlayAnimation(Door::ANIM_DOOROPEN);
    // The animation was set directly on the animator, so the door is swinging while still locked.
    // Leaving the close-trigger goes by the animation, not by the lock, and must shut it.
    MoveTo(player, kPassing);
    MoveTo(player, kAway);
    Step();
    EXPECT_EQ(parts.animator->GetCurrentAnim(), Door::ANIM_DOORCLOSE);
    EXPECT_FALSE(parts.door->IsOpened());
}

TEST_F(DoorTest, ResetLocksTheDoorAgainAndEmptiesTheInventory) {
    const DoorParts locked = SpawnDoor("Prefabs/Level/Door");
    const DoorParts unlocked = SpawnDoor("Prefabs/Level/UnlockedDoor");
    Spawn("Prefabs/Level/Key", {0, 0.6f, -10});
    MoveTo(player, {0, 1, -10});
    locked.door->OpenDoor();
    // Opening the door through OpenDoor does not take a key, so the inventory still holds one for
    // the reset to clear.
    ASSERT_EQ(inventory->keys(), 1);

    // The checks follow without a step, so the listeners must have handled the event by the time
    // this call returns. Each door goes back to the state its prefab started with, which for the
    // second one is unlocked.
    GameplayEvents::SendResetEvent();

    EXPECT_FALSE(locked.door->IsOpened());
    EXPECT_TRUE(unlocked.door->IsOpened());
    EXPECT_EQ(inventory->keys(), 0);
}

TEST_F(DoorTest, ATriggerWithoutADoorBesideItFailsWhenThePlayerArrives) {
    engine::GameObject* stray = Create("StrayTrigger");
    auto* box = stray->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    stray->AddComponent<DoorTriggerEnter>();
    // Building the trigger without a door raises nothing; the error appears only once physics runs
    // with the player inside the box.
    EXPECT_THROW(MoveTo(player, {0, 1, 0}), std::logic_error);
}

}  // namespace
