// Costs of one physics step and of ray casts in a level-sized world: 60 static walls, 40 moving
// capsule characters and 20 trigger volumes along a 100 m corridor; the step also with a crowd of
// 300 characters, as a level full of freed prisoners has, and a frame of a crowd whose characters
// swing six kinematic limbs each, as the game's fights have.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PlayerLoop.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;

engine::BoxCollider* Box(const Vector3& position, const Vector3& size, bool trigger) {
    engine::GameObject* object = engine::GameObject::Create("Box");
    object->transform().SetPosition(position);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

struct Level {
    std::vector<engine::Rigidbody*> characters;

    explicit Level(int characterCount) {
        engine::ResetEngine();
        Box({0, -0.5f, 50}, {20, 1, 100}, false);  // the floor is one of the 60
        for (int i = 0; i < 20; ++i) {
            const float z = 2.5f + 5.0f * static_cast<float>(i);
            Box({-10, 1.5f, z}, {0.5f, 3, 5}, false);
            Box({10, 1.5f, z}, {0.5f, 3, 5}, false);
        }
        for (int i = 0; i < 19; ++i) {
            const float x = (i % 2 == 0) ? -5.0f : 5.0f;  // interior walls, staggered
            Box({x, 1.5f, 5.0f + 5.0f * static_cast<float>(i)}, {6, 3, 0.5f}, false);
        }
        for (int i = 0; i < 20; ++i) Box({0, 1, 2.5f + 5.0f * static_cast<float>(i)}, {4, 2, 1}, true);
        const int perRow = characterCount > 40 ? 10 : 5;
        const float spacing = 16.0f / static_cast<float>(perRow);
        for (int i = 0; i < characterCount; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Character");
            object->transform().SetPosition(
                {-7.5f + spacing * static_cast<float>(i % perRow), 1.0f, 1.0f + 2.4f * static_cast<float>(i / perRow)});
            auto* capsule = object->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
            auto* body = object->AddComponent<engine::Rigidbody>();
            body->SetFreezeRotation(true, false, true);
            characters.push_back(body);
        }
        for (int i = 0; i < 25; ++i) Step(i);  // land and settle
    }

    // Six kinematic limbs below each character, on a layer its body does not touch, as the game's
    // characters have.
    void AddLimbs() {
        constexpr int kBodyLayer = 8;
        constexpr int kLimbLayer = 9;
        engine::Physics::IgnoreLayerCollision(kBodyLayer, kLimbLayer);
        for (engine::Rigidbody* character : characters) {
            character->gameObject().SetLayer(kBodyLayer);
            for (int i = 0; i < 6; ++i) {
                engine::GameObject* limb = engine::GameObject::Create("Limb", &character->transform());
                limb->SetLayer(kLimbLayer);
                limb->transform().SetLocalPosition(
                    {i % 2 == 0 ? -0.25f : 0.25f, 0.6f - 0.5f * static_cast<float>(i / 2), 0});
                limb->AddComponent<engine::SphereCollider>()->SetRadius(0.12f);
                limb->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                limbs.push_back(&limb->transform());
            }
        }
    }

    // The animators' swing: every limb turns about its shoulder or hip.
    void SwingLimbs(int tick) {
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            const float phase = 0.3f * static_cast<float>(tick) + (i % 2 == 0 ? 0.0f : 3.14159f);
            limbs[i]->SetLocalRotation(engine::Quaternion::Euler({40.0f * std::sin(phase), 0, 0}));
        }
    }

    std::vector<engine::Transform*> limbs;

    // Characters are steered every step, as the flock and the fighters do, so none falls asleep.
    void Step(int tick) {
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const float angle = 0.05f * static_cast<float>(tick) + static_cast<float>(i);
            const Vector3 v = characters[i]->velocity();
            characters[i]->SetVelocity({3.0f * std::cos(angle), v.y, 3.0f * std::sin(angle)});
        }
        engine::PhysicsWorld::Get().Step(kStep);
    }
};

void BM_PhysicsStepLevel(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    int tick = 100;
    for (auto _ : state) level.Step(++tick);
    engine::ResetEngine();
}
BENCHMARK(BM_PhysicsStepLevel)->Arg(40)->Arg(300)->Unit(benchmark::kMicrosecond);

// A frame of a fight: the step, then the limbs swung and synced again for the queries that follow
// (the guards' vision cones).
void BM_PhysicsFrameLimbedCrowd(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    level.AddLimbs();
    int tick = 100;
    for (auto _ : state) {
        level.Step(++tick);
        level.SwingLimbs(tick);
        engine::PhysicsWorld::Get().SyncIfMoved();
    }
    engine::ResetEngine();
}
BENCHMARK(BM_PhysicsFrameLimbedCrowd)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000Level(benchmark::State& state) {
    Level level(40);
    // Vision-cone style: from each character, a fan of 25 rays of 10 m.
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 1000; ++i) {
        const Vector3 origin = level.characters[static_cast<std::size_t>(i % 40)]->position() + Vector3{0, 0.5f, 0};
        const float yaw = -0.8f + 1.6f * static_cast<float>(i / 40) / 24.0f;
        rays.emplace_back(origin, Vector3{std::sin(yaw), 0, std::cos(yaw)});
    }
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : rays) hits += engine::Physics::Raycast(origin, direction, 10.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rays.size()));
    engine::ResetEngine();
}
BENCHMARK(BM_Raycast1000Level)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
