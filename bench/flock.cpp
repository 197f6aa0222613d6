// Cost of one frame of flock steering: every moving agent blends the leader terms with the
// repulsion of every registered agent, so the frame grows with the square of the flock.
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/gameplay/flocking/FlockAgent.h"
#include "framework/gameplay/flocking/FlockManager.h"

namespace {

engine::Rigidbody* Body(const char* name, const engine::Vector3& position) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    return body;
}

void BM_FlockFrame(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    engine::ResetEngine();
    auto* flock = engine::GameObject::Create("GameManager")->AddComponent<PXGameplay::FlockManager>();
    engine::Rigidbody* leader = Body("Player", {0, 0, 0});
    leader->SetVelocity({0, 0, 4});
    flock->RegisterLeader(leader);
    // A square crowd 1.5 m apart behind the leader: neighbours within reach of each other, as in play.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(agents))));
    for (int i = 0; i < agents; ++i) {
        const engine::Vector3 position((i % side - side / 2) * 1.5f, 0.0f, -3.0f - (i / side) * 1.5f);
        auto* agent = Body("Prisoner", position)->gameObject().AddComponent<PXGameplay::FlockAgent>();
        flock->RegisterFlockAgent(agent);
    }
    engine::World& world = engine::World::Get();
    world.RunStarts();
    for (auto _ : state) {
        engine::Time::BeginFrame(1.0f / 60.0f);  // a new frame: the flock samples positions again
        world.RunUpdate();
    }
    state.SetItemsProcessed(state.iterations() * agents);
    state.SetComplexityN(agents);
    engine::ResetEngine();
}
BENCHMARK(BM_FlockFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNSquared);

}  // namespace

BENCHMARK_MAIN();
