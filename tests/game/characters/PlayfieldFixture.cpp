/*
 * Builds a bare level for the character tests and puts characters and obstacles into it on
 * request. SetUp has to finish first: it starts the services, instantiates a level parsed from
 * JSON and leaves m_manager pointing at a disabled GameManager. The spawn helpers then instantiate
 * prefabs or create colliders and hand back raw pointers into the scene, which the test does not
 * delete.
 */
#include "game/characters/PlayfieldFixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneReader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/save/ProjectSaveDataInterface.h"
#include "framework/core/services/Bootstrap.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/characters/Prisoner.h"
#include "game/core/GameManager.h"

namespace character_tests {

namespace {

// The empty handler means the start-of-game event changes nothing on a guard, whether it is
// spawned before or after the event is sent.
class StandInGuard : public Character {
public:
    void HandleStartGameEvent() override {}
};

}  // namespace

void PlayfieldTest::SetUp() {
    HeadlessTest::SetUp();
    engine::PlayerPrefs::Open(dataDir());
    engine::GameObject* boot = Create("Bootstrap");
    // The object stays inactive until both components are on it, so activation finds the save data
    // interface and Bootstrap together.
    boot->SetActive(false);
    boot->AddComponent<PXCore::SaveData::ProjectSaveDataInterface>();
    boot->AddComponent<PXCore::Bootstrap>();
    boot->SetActive(true);
    Create("EventSystem")->AddComponent<engine::EventSystem>();

    // Objects refer to each other by id: "parent": 1 hangs an object under Main, and "component":
    // 3 names the VirtualCamera on object 3. The floor box is 1 high and centred at y -0.5, so its
    // top lies at 0, where characters are placed; it reaches 100 units from the origin along x and
    // z.
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Main"},
        {"id": 2, "name": "Canvas", "parent": 1, "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
        {"id": 3, "name": "VC Player", "parent": 1, "components": [{"type": "VirtualCamera"}]},
        {"id": 4, "name": "VC Zoom", "parent": 1, "components": [{"type": "VirtualCamera"}]},
        {"id": 5, "name": "GameManager", "parent": 1, "components": [
            {"type": "CameraManager",
             "m_vcPlayer": {"m_camera": {"component": 3, "type": "VirtualCamera"}, "m_maxPriority": 20, "m_minPriority": 5},
             "m_vcZoom": {"m_camera": {"component": 4, "type": "VirtualCamera"}, "m_maxPriority": 30, "m_minPriority": 1}},
            {"type": "FlockManager"},
            {"type": "VirtualJoystick", "m_canvas": {"component": 2, "type": "Canvas"}},
            {"type": "GameManager", "m_canvas": {"component": 2, "type": "Canvas"}}]},
        {"id": 6, "name": "Floor", "parent": 1, "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "m_size": [200, 1, 200]}]}]})");
    const auto roots = engine::SceneReader::ReadObjects(document, "playfield");
    // Main is the only root, so instantiating the first one brings the whole level with it.
    engine::GameObject* main = engine::Instantiate(*roots.front());
    m_manager = main->GetComponentInChildren<GameManager>();
    // A fatal failure in SetUp keeps the test body from running, so tests can use m_manager
    // without a null check.
    ASSERT_NE(m_manager, nullptr);
    // The tests place their own characters instead of loading a stage.
    m_manager->SetEnabled(false);
}

Player* PlayfieldTest::SpawnPlayer(const engine::Vector3& position) {
    engine::GameObject* player = engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/Player"));
    player->transform().SetPosition(position);
    return player->GetComponent<Player>();
}

Prisoner* PlayfieldTest::SpawnPrisoner(const engine::Vector3& position) {
    engine::GameObject* prisoner = engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/Prisoner"));
    prisoner->transform().SetPosition(position);
    return prisoner->GetComponent<Prisoner>();
}

Character* PlayfieldTest::SpawnGuard(const engine::Vector3& position, float health) {
    engine::GameObject* holder = Create("Guard holder");
    // Parenting the guard to an inactive holder keeps it inactive while StandInGuard is added and
    // its fields are set. Unparenting makes it active with its ragdoll parent and health already
    // in place.
    holder->SetActive(false);
    engine::GameObject* guard =
        engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/GuardBody"), &holder->transform());
    guard->SetTag("Guard");
    auto* character = guard->AddComponent<StandInGuard>();
    SetField(*character, "m_ragdollsParent",
             engine::Ref<engine::GameObject>(&guard->transform().Find("Ragdolls")->gameObject()));
    SetField(*character, "m_maxHealth", health);
    guard->transform().SetParent(nullptr);
    guard->transform().SetPosition(position);
    // The guard stands wherever the test puts it.
    guard->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The holder goes only after the guard has left it; destroying a parent takes its children
    // along.
    engine::DestroyImmediate(holder);
    return character;
}

engine::Collider* PlayfieldTest::SpawnFinishLine(float z) {
    engine::GameObject* line = Create("FinishLine");
    line->SetTag(Player::FINISHLINE_TAG);
    line->transform().SetPosition({0, 1, z});
    auto* box = line->AddComponent<engine::BoxCollider>();
    box->SetSize({50, 2, 0.5f});
    box->SetIsTrigger(true);
    return box;
}

void PlayfieldTest::SpawnBars(float z, float width) {
    engine::GameObject* bars = Create("Bars");
    bars->transform().SetPosition({0, 1, z});
    // Left as a solid collider, unlike the finish line. A width of 30 closes x from -15 to 15, and
    // the bars cover heights 0 to 2.
    bars->AddComponent<engine::BoxCollider>()->SetSize({width, 2, 0.3f});
}

engine::Collider& PlayfieldTest::CapsuleOf(Character& character) {
    return *character.GetComponent<engine::CapsuleCollider>();
}

}  // namespace character_tests
