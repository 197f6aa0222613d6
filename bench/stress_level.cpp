// One frame of a stress level: 300 freed prisoners flocking behind a player that runs in circles,
// and 30 guards patrolling closed paths among walls, each with two drawn vision cones of 90 degrees
// at one ray per degree and 4 bisection steps per edge. One core, headless, 1/60 s frames.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneReader.h"
#include "engine/audio/Audio.h"
#include "engine/packages/spline/SplineControlPoint.h"
#include "engine/packages/spline/SplinePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/save/ProjectSaveDataInterface.h"
#include "framework/core/services/Bootstrap.h"
#include "framework/gameplay/flocking/FlockManager.h"
#include "game/characters/FieldOfView.h"
#include "game/characters/Guard.h"
#include "game/characters/Player.h"
#include "game/characters/Prisoner.h"
#include "game/core/GameManager.h"
#include "game/events/GameplayEvents.h"

namespace {

constexpr int kPrisoners = 300;
constexpr int kGuards = 30;
constexpr float kFrame = 1.0f / 60.0f;

// Sets one reflected field of a live component, as a content file would.
template <class T>
void SetField(engine::Component& component, const char* name, T value) {
    class Setter : public engine::Fields {
    public:
        Setter(const char* n, T v) : m_name(n), m_value(std::move(v)) {}

    protected:
        void Visit(const engine::FieldRef& field) override {
            if (std::string(field.name) == m_name) *static_cast<T*>(field.value) = m_value;
        }

    private:
        std::string m_name;
        T m_value;
    } setter(name, std::move(value));
    component.Reflect(setter);
}

// Runs the player round a circle at its top speed, out of every cone's reach, for the flock to
// follow; the joystick it would otherwise answer is not in this level.
class CircuitRunner : public engine::Behaviour {
public:
    engine::Vector3 m_centre{0, 0, -34};
    float m_radius = 8.0f;
    float m_speed = 5.0f;

    void FixedUpdate() override {
        auto* body = GetComponent<engine::Rigidbody>();
        engine::Vector3 out = transform().position() - m_centre;
        out.y = 0;
        if (out.sqrMagnitude() < 1e-6f) out = {1, 0, 0};
        const engine::Vector3 along = engine::Vector3::Cross(engine::Vector3::up(), out.normalized());
        // Along the circle, and back onto it when the crowd has pushed it off.
        const float drift = m_radius - out.magnitude();
        body->SetVelocity(along * m_speed + out.normalized() * drift + engine::Vector3{0, body->velocity().y, 0});
        body->MoveRotation(engine::Quaternion::LookRotation(along));
    }
};

engine::GameObject* CharacterBody(const char* tag, const engine::Vector3& position) {
    engine::GameObject* root = engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/Character"));
    root->SetActive(false);
    root->SetTag(tag);
    root->transform().SetPosition(position);
    return root;
}

engine::SplinePath* SquarePath(const engine::Vector3& corner, float side) {
    engine::GameObject* path = engine::GameObject::Create("Path");
    auto* spline = path->AddComponent<engine::SplinePath>();
    spline->SetClosed(true);
    for (const engine::Vector3& offset : {engine::Vector3{0, 0, 0}, {side, 0, 0}, {side, 0, side}, {0, 0, side}}) {
        engine::GameObject* point = engine::GameObject::Create("Point", &path->transform());
        point->transform().SetPosition(corner + offset);
        point->AddComponent<engine::SplineControlPoint>();
    }
    return spline;
}

void Wall(const engine::Vector3& centre, const engine::Vector3& size) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform().SetPosition(centre);
    wall->AddComponent<engine::BoxCollider>()->SetSize(size);
}

void BuildStressLevel(const std::filesystem::path& dataDir, bool drawCones) {
    engine::PlayerPrefs::Open(dataDir);
    engine::GameObject* boot = engine::GameObject::Create("Bootstrap");
    boot->SetActive(false);
    boot->AddComponent<PXCore::SaveData::ProjectSaveDataInterface>();
    boot->AddComponent<PXCore::Bootstrap>();
    boot->SetActive(true);
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}]},
        {"id": 2, "name": "GameManager", "components": [{"type": "FlockManager"},
            {"type": "GameManager", "m_canvas": {"component": 1, "type": "Canvas"}}]}]})");
    GameManager* manager = nullptr;
    for (engine::GameObject* root : engine::SceneReader::ReadObjects(document, "stress level")) {
        engine::GameObject* copy = engine::Instantiate(*root);
        if (auto* found = copy->GetComponent<GameManager>()) manager = found;
    }
    // The level is built here, not by the stage loader.
    manager->SetEnabled(false);

    // The floor reaches past the last row of the flock (z = -45) and the farthest guard.
    Wall({0, -0.5f, 50}, {200, 1, 220});
    // The player starts ahead of its crowd, out of every cone's reach, and leads it round in circles.
    engine::GameObject* playerBody = CharacterBody("Player", {0, 0, -26});
    auto* player = playerBody->AddComponent<Player>();
    SetField(*player, "m_ragdollsParent",
             engine::Ref<engine::GameObject>(&playerBody->transform().Find("Ragdolls")->gameObject()));
    playerBody->AddComponent<CircuitRunner>();
    playerBody->SetActive(true);
    player->SetEnabled(false);
    manager->RegisterPlayer(player);
    manager->FlockManager()->RegisterLeader(playerBody->GetComponent<engine::Rigidbody>());
    std::vector<Prisoner*> prisoners;
    for (int i = 0; i < kPrisoners; ++i) {
        engine::GameObject* prisoner = engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/Prisoner"));
        prisoner->transform().SetPosition(
            {-15.0f + 1.5f * static_cast<float>(i % 20), 0, -28.0f - 1.5f * static_cast<float>(i / 20)});
        prisoners.push_back(prisoner->GetComponent<Prisoner>());
    }

    // Guards in a 6 x 5 grid of 12 m cells, each walking a 6 m square beside a wall.
    engine::GameObject* holder = engine::GameObject::Create("Guards");
    holder->SetActive(false);
    for (int i = 0; i < kGuards; ++i) {
        const engine::Vector3 cell{-36.0f + 12.0f * static_cast<float>(i % 6), 0, 12.0f * static_cast<float>(i / 6)};
        Wall(cell + engine::Vector3{9, 1, 3}, {0.5f, 2, 6});
        Wall(cell + engine::Vector3{3, 1, 9}, {3, 2, 0.5f});
        engine::GameObject* guard =
            engine::Instantiate(*engine::Resources::Load("Prefabs/Characters/GuardTwoCones"), &holder->transform());
        guard->transform().SetPosition(cell);
        SetField(*guard->GetComponent<Guard>(), "m_spline", engine::Ref<engine::SplinePath>(SquarePath(cell, 6.0f)));
        SetField(*guard->GetComponent<Guard>(), "m_idleTime", 0.2f);
        for (FieldOfView* cone : guard->GetComponentsInChildren<FieldOfView>(true)) {
            SetField(*cone, "m_meshResolution", 1.0f);
            SetField(*cone, "m_edgeResolveIterations", 4);
            SetField(*cone, "m_canDraw", drawCones);
        }
    }
    holder->SetActive(true);
    for (engine::Transform* guard : std::vector<engine::Transform*>(holder->transform().children()))
        guard->SetParent(nullptr);
    engine::PlayerLoop::Frame(kFrame);
    GameplayEvents::SendStartGameEvent();
    // Freed the way the player's touch frees them: they join its side and flock after it.
    engine::Collider& touch = *playerBody->GetComponent<engine::Collider>();
    for (Prisoner* prisoner : prisoners) prisoner->OnTriggerEnter(touch);
}

void BM_StressLevelFrame(benchmark::State& state) {
    engine::ResetEngine();
    engine::Assets::SetRoot(CELLBREAK_BENCH_ASSETS);
    engine::Audio::Init(engine::AudioMode::Null);
    const ScratchDir dataDir("bench-stress-level");
    BuildStressLevel(dataDir.path(), state.range(0) != 0);
    // Settle: the guards leave their first idle, the freeing notices are gone and the crowd runs
    // behind the player.
    for (int i = 0; i < 600; ++i) engine::PlayerLoop::Frame(kFrame);
    for (auto _ : state) engine::PlayerLoop::Frame(kFrame);
    int drawing = 0;
    for (FieldOfView* cone : engine::FindObjectsOfType<FieldOfView>())
        if (cone->mesh() && !cone->mesh()->triangles().empty()) ++drawing;
    state.counters["drawn_cones"] = drawing;
    int following = 0;
    for (const Prisoner* prisoner : engine::FindObjectsOfType<Prisoner>())
        if (prisoner->IsState(Prisoner::States::FOLLOW)) ++following;
    state.counters["following"] = following;
    state.SetLabel(state.range(0) != 0 ? "300 freed prisoners flocking, 30 guards, 60 drawn cones"
                                       : "the same level with the cones searching but not drawn");
    engine::ResetEngine();
    engine::Audio::Shutdown();
}
// Argument 1 is the stress frame; 0 leaves the drawing out, to show what the fans cost.
BENCHMARK(BM_StressLevelFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
