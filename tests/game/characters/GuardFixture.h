/*
 * Builds guard scenes in code: tagged bodies, fighters on them, vision cones, walls and patrol
 * splines. A character starts as a switched-off prefab body, gets its components and settings, and
 * is only then switched on. The player has to be made before a freed prisoner, which joins the
 * player's list through the manager. For the length of a test the fixture listens to the
 * prisoner-attack event and collects what it hears in m_attacks.
 */
#pragma once

// Guards, their cones and the characters they hunt, built in code on the shipped six-part body.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/packages/spline/SplineControlPoint.h"
#include "engine/packages/spline/SplineController.h"
#include "engine/packages/spline/SplinePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "game/characters/FieldOfView.h"
#include "game/characters/Guard.h"
#include "game/characters/Player.h"
#include "game/core/GameManager.h"
#include "game/events/GameplayEvents.h"
#include "game/characters/PlayfieldFixture.h"

namespace guard_testing {

// A freed prisoner as far as guards and cones care: a fighter on an object tagged "Prisoner".
class TestFighter : public Character {
public:
    void HandleStartGameEvent() override {}
    using Character::m_maxHealth;
    using Character::m_ragdollsParent;
};

// Adds no behaviour of its own and only opens up the two fields that AddFighter writes.
class TestPlayer : public Player {
public:
    using Character::m_maxHealth;
    using Character::m_ragdollsParent;
};

class TestGuard : public Guard {
public:
    using Character::m_attackRange;
    using Character::m_maxAttackTime;
    using Character::m_maxHealth;
    using Character::m_maxMovementSpeed;
    using Character::m_maxPower;
    using Character::m_maxRotationSpeed;
    using Character::m_ragdollsParent;
    using Guard::m_accelerationTime;
    using Guard::m_decelerationTime;
    using Guard::m_idleTime;
    using Guard::m_maxPatrolMovementSpeed;
    using Guard::m_pointDistance;
    using Guard::m_spline;
};

// MakeGuard puts this type on every cone object, which is what makes a cast from FieldOfView back
// to TestCone valid.
class TestCone : public FieldOfView {
public:
    using FieldOfView::m_canDraw;
    using FieldOfView::m_delayTime;
    using FieldOfView::m_edgeDstThreshold;
    using FieldOfView::m_edgeResolveIterations;
    using FieldOfView::m_meshResolution;
    using FieldOfView::m_viewAngle;
    using FieldOfView::m_viewRadius;
};

// Counts the guards the prisoner-attack notification names.
struct AttackListener {
    // A guard named twice is stored twice, so the size of the list is the number of notifications.
    void Heard(Character* guard) { guards.push_back(guard); }
    std::vector<Character*> guards;
};

// The defaults give a cone that searches but does not draw. The height is local to the guard: with
// the guard at y 0 the eye sits at y 1, level with targets placed at y 1.
struct ConeSettings {
    float viewAngle = 90.0f;
    float viewRadius = 10.0f;
    float meshResolution = 0.1f;
    int edgeResolveIterations = 4;
    float edgeDstThreshold = 0.5f;
    bool canDraw = false;
    float delayTime = 0.2f;
    float height = 1.0f;
};

class GuardFixture : public character_tests::PlayfieldTest {
protected:
    void SetUp() override {
        PlayfieldTest::SetUp();
        GameplayEvents::PrisonerAttackEvent.Subscribe(
            GameplayEvents::PrisonerAttack::Bind(&m_attacks, &AttackListener::Heard));
    }

    void TearDown() override {
        // An equal Bind removes the listener added in SetUp. The event is shared beyond this
        // fixture, so a subscription left behind would call into an m_attacks that no longer
        // exists.
        GameplayEvents::PrisonerAttackEvent.Unsubscribe(
            GameplayEvents::PrisonerAttack::Bind(&m_attacks, &AttackListener::Heard));
        PlayfieldTest::TearDown();
    }

    // An inactive six-part body at `position`, held still by physics. Hunted characters carry their
    // capsule centred on their position, so that a cone at the same height looks straight at it.
    engine::GameObject* Body(const std::string& name, const std::string& tag, const engine::Vector3& position) {
        engine::GameObject* root = engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/Character"));
        root->SetActive(false);
        root->SetName(name);
        root->SetTag(tag);
        root->transform().SetPosition(position);
        auto* body = root->GetComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        // Contacts cannot push a kinematic body, so with gravity off as well it stays where the
        // test put it.
        body->SetIsKinematic(true);
        if (tag != "Guard") root->GetComponent<engine::CapsuleCollider>()->SetCenter({0, 0, 0});
        return root;
    }

    // T has to make m_maxHealth and m_ragdollsParent public. Call this while the root is still
    // inactive, because activation reads the ragdoll parent.
    template <class T>
    T* AddFighter(engine::GameObject& root, float health) {
        T* fighter = root.AddComponent<T>();
        fighter->m_maxHealth = health;
        fighter->m_ragdollsParent.Reset(&root.transform().Find("Ragdolls")->gameObject());
        return fighter;
    }

    // The player registered with the manager; its own frame logic stays off so it stands still.
    TestPlayer* MakePlayer(const engine::Vector3& position, float health = 10.0f) {
        engine::GameObject* root = Body("Player", "Player", position);
        TestPlayer* player = AddFighter<TestPlayer>(*root, health);
        root->SetActive(true);
        player->SetEnabled(false);
        // A disabled player gets no first frame to reset it, so the reset that fills its health
        // from m_maxHealth is called by hand.
        player->Reset();
        m_manager->RegisterPlayer(player);
        return player;
    }

    TestFighter* MakePrisoner(const engine::Vector3& position, bool freed, float health = 10.0f) {
        engine::GameObject* root = Body("Prisoner", "Prisoner", position);
        TestFighter* prisoner = AddFighter<TestFighter>(*root, health);
        root->SetActive(true);
        // Being on the player's list is what makes a prisoner freed; the tag is the same either
        // way. This needs a player already registered by MakePlayer.
        if (freed) m_manager->Player()->Prisoners().emplace_back(prisoner);
        return prisoner;
    }

    engine::SplinePath* MakeSpline(const std::vector<engine::Vector3>& points, bool closed) {
        engine::GameObject* path = Create("Spline");
        auto* spline = path->AddComponent<engine::SplinePath>();
        spline->SetClosed(closed);
        for (const engine::Vector3& point : points) {
            // The markers become children of the path in the order of the given points.
            engine::GameObject* marker = Create("Point", path);
            marker->transform().SetPosition(point);
            marker->AddComponent<engine::SplineControlPoint>();
        }
        return spline;
    }

    // A guard facing world +z, with one cone per entry of `cones`.
    TestGuard* MakeGuard(const engine::Vector3& position, engine::SplinePath* spline = nullptr,
                         const std::vector<ConeSettings>& cones = {ConeSettings{}}) {
        engine::GameObject* root = Body("Guard", "Guard", position);
        // Only a guard with a path gets the controller; with a null spline m_spline stays empty
        // and there is no route to patrol.
        if (spline) root->AddComponent<engine::SplineController>();
        TestGuard* guard = AddFighter<TestGuard>(*root, 10.0f);
        guard->m_spline.Reset(spline);
        guard->m_idleTime = 0.1f;
        guard->m_maxPatrolMovementSpeed = 3.0f;
        guard->m_accelerationTime = 0.2f;
        guard->m_decelerationTime = 0.2f;
        guard->m_pointDistance = 0.4f;
        guard->m_maxRotationSpeed = 6.0f;
        guard->m_maxMovementSpeed = 3.0f;
        guard->m_attackRange = 1.0f;
        guard->m_maxAttackTime = 0.5f;
        guard->m_maxPower = 4.0f;
        for (const ConeSettings& settings : cones) {
            // The cones hang under a root that is still inactive, so none of them starts before
            // its settings are written, and the guard and its cones come to life together at
            // SetActive(true) below.
            engine::GameObject* coneObject = Create("Cone", root);
            coneObject->transform().SetLocalPosition({0, settings.height, 0});
            coneObject->AddComponent<engine::MeshFilter>();
            coneObject->AddComponent<engine::MeshRenderer>();
            TestCone* cone = coneObject->AddComponent<TestCone>();
            cone->m_viewAngle = settings.viewAngle;
            cone->m_viewRadius = settings.viewRadius;
            cone->m_meshResolution = settings.meshResolution;
            cone->m_edgeResolveIterations = settings.edgeResolveIterations;
            cone->m_edgeDstThreshold = settings.edgeDstThreshold;
            cone->m_canDraw = settings.canDraw;
            cone->m_delayTime = settings.delayTime;
        }
        root->SetActive(true);
        return guard;
    }

    // A static box; walls block both sight and the drawn cone.
    engine::GameObject* MakeWall(const engine::Vector3& centre, const engine::Vector3& size) {
        engine::GameObject* wall = Create("Wall");
        wall->transform().SetPosition(centre);
        // The size is the full extent around the centre: a depth of 0.5 at z 2.5 covers 2.25 to
        // 2.75.
        wall->AddComponent<engine::BoxCollider>()->SetSize(size);
        return wall;
    }

    // SetUp binds this by address. Each test gets a new fixture object, so the list starts empty.
    AttackListener m_attacks;
};

}  // namespace guard_testing
