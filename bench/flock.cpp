// Cost of one frame of flock steering: every moving agent blends the leader terms with the
// repulsion of every registered agent, so the frame grows with the square of the flock.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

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

// A square crowd 1.5 m apart behind the leader: neighbours within reach of each other, as in play.
engine::Vector3 CrowdPosition(int i, int agents) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(agents))));
    return {(i % side - side / 2) * 1.5f, 0.0f, -3.0f - (i / side) * 1.5f};
}

// This thread's processor time: on a shared machine, time spent waiting for the core is no one's.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The repulsion alone over positions stored side by side, the least any flock frame must do: what
// the flock's own frame is measured against.
double PlainPairLoopSeconds(int agents) {
    const float range = 1.5f;
    const float reachSquared = (10.0f * range) * (10.0f * range);
    std::vector<float> xs(agents);
    std::vector<float> zs(agents);
    for (int i = 0; i < agents; ++i) {
        const engine::Vector3 at = CrowdPosition(i, agents);
        xs[i] = at.x;
        zs[i] = at.z;
    }
    std::vector<float> forceX(agents);
    std::vector<float> forceZ(agents);
    const auto once = [&] {
        for (int a = 0; a < agents; ++a) {
            float fx = 0.0f;
            float fz = 0.0f;
            for (int o = 0; o < agents; ++o) {
                const float dx = xs[o] - xs[a];
                const float dz = zs[o] - zs[a];
                const float squared = dx * dx + dz * dz;
                if (!(squared < reachSquared) || squared == 0.0f) continue;
                const float distance = std::sqrt(squared);
                fx -= dx / distance * (range / distance);
                fz -= dz / distance * (range / distance);
            }
            forceX[a] = fx;
            forceZ[a] = fz;
        }
        benchmark::DoNotOptimize(forceX.data());
        benchmark::DoNotOptimize(forceZ.data());
        benchmark::ClobberMemory();
    };
    // The median of a few timed rounds, each long enough to rise above the clock.
    std::vector<double> perFrame;
    for (int round = 0; round < 7; ++round) {
        int frames = 0;
        const double start = ThreadSeconds();
        double elapsed = 0;
        do {
            once();
            ++frames;
            elapsed = ThreadSeconds() - start;
        } while (elapsed < 0.05);
        perFrame.push_back(elapsed / frames);
    }
    std::nth_element(perFrame.begin(), perFrame.begin() + 3, perFrame.end());
    return perFrame[3];
}

void BM_FlockFrame(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    engine::ResetEngine();
    auto* flock = engine::GameObject::Create("GameManager")->AddComponent<PXGameplay::FlockManager>();
    engine::Rigidbody* leader = Body("Player", {0, 0, 0});
    leader->SetVelocity({0, 0, 4});
    flock->RegisterLeader(leader);
    for (int i = 0; i < agents; ++i) {
        auto* agent = Body("Prisoner", CrowdPosition(i, agents))->gameObject().AddComponent<PXGameplay::FlockAgent>();
        flock->RegisterFlockAgent(agent);
    }
    engine::World& world = engine::World::Get();
    world.RunStarts();
    const double start = ThreadSeconds();
    for (auto _ : state) {
        engine::Time::BeginFrame(1.0f / 60.0f);
        world.RunUpdate();
    }
    const double flockSeconds = ThreadSeconds() - start;
    state.SetItemsProcessed(state.iterations() * agents);
    state.SetComplexityN(agents);
    // Processor time of a flock frame over the plain loop's, both measured in this process.
    const double plain = PlainPairLoopSeconds(agents);
    state.counters["plain_loop_us"] = plain * 1e6;
    state.counters["flock_over_plain"] = flockSeconds / static_cast<double>(state.iterations()) / plain;
    engine::ResetEngine();
}
BENCHMARK(BM_FlockFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNSquared);

}  // namespace

BENCHMARK_MAIN();
