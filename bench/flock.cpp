// Cost of one frame of flock steering: every moving agent blends the leader terms with the
// repulsion of every registered agent, so the frame grows with the square of the flock.
#include <algorithm>
#include <cmath>
#include <cstddef>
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

// Per-frame times of short rounds of one kind of frame. On a shared machine whole stretches of
// rounds run slower (a neighbour on the core's sibling, the host's clock), so a process's mean or
// median lands on one of two levels depending on when it ran. Processor time cannot run ahead of
// the code, so the fastest rounds are the code's own speed.
class Rounds {
public:
    template <class Frame>
    void Run(Frame&& frame) {
        constexpr double kRoundSeconds = 0.002;
        int frames = 0;
        const double start = ThreadSeconds();
        double elapsed = 0;
        do {
            frame();
            ++frames;
            elapsed = ThreadSeconds() - start;
        } while (elapsed < kRoundSeconds);
        m_perFrame.push_back(elapsed / frames);
    }
    double Fastest() const { return *std::min_element(m_perFrame.begin(), m_perFrame.end()); }
    double Median() {
        const auto middle = m_perFrame.begin() + static_cast<std::ptrdiff_t>(m_perFrame.size() / 2);
        std::nth_element(m_perFrame.begin(), middle, m_perFrame.end());
        return *middle;
    }

private:
    std::vector<double> m_perFrame;
};

// The repulsion alone over positions stored side by side, the least any flock frame must do: what
// the flock's own frame is measured against.
class PlainPairLoop {
public:
    explicit PlainPairLoop(int agents) : m_xs(agents), m_zs(agents), m_forceX(agents), m_forceZ(agents) {
        for (int i = 0; i < agents; ++i) {
            const engine::Vector3 at = CrowdPosition(i, agents);
            m_xs[i] = at.x;
            m_zs[i] = at.z;
        }
    }
    void operator()() {
        const float range = 1.5f;
        const float reachSquared = (10.0f * range) * (10.0f * range);
        const auto agents = static_cast<int>(m_xs.size());
        for (int a = 0; a < agents; ++a) {
            float fx = 0.0f;
            float fz = 0.0f;
            for (int o = 0; o < agents; ++o) {
                const float dx = m_xs[o] - m_xs[a];
                const float dz = m_zs[o] - m_zs[a];
                const float squared = dx * dx + dz * dz;
                if (!(squared < reachSquared) || squared == 0.0f) continue;
                const float distance = std::sqrt(squared);
                fx -= dx / distance * (range / distance);
                fz -= dz / distance * (range / distance);
            }
            m_forceX[a] = fx;
            m_forceZ[a] = fz;
        }
        benchmark::DoNotOptimize(m_forceX.data());
        benchmark::DoNotOptimize(m_forceZ.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<float> m_xs;
    std::vector<float> m_zs;
    std::vector<float> m_forceX;
    std::vector<float> m_forceZ;
};

// The reported time is the flock frame's fastest round, taken in turn with rounds of the plain loop
// so that both see the same stretches of the machine; the median is printed beside it.
void BM_FlockFrame(benchmark::State& state) {
    constexpr int kRounds = 150;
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
    const auto flockFrame = [&world] {
        engine::Time::BeginFrame(1.0f / 60.0f);
        world.RunUpdate();
    };
    PlainPairLoop plainFrame(agents);
    Rounds flockRounds;
    Rounds plainRounds;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            flockRounds.Run(flockFrame);
            plainRounds.Run(plainFrame);
        }
        state.SetIterationTime(flockRounds.Fastest());
    }
    const double flockSeconds = flockRounds.Fastest();
    const double plainSeconds = plainRounds.Fastest();
    // Agents steered per second of the reported frame time.
    state.SetItemsProcessed(agents);
    state.counters["flock_median_us"] = flockRounds.Median() * 1e6;
    state.counters["plain_loop_us"] = plainSeconds * 1e6;
    state.counters["flock_over_plain"] = flockSeconds / plainSeconds;
    engine::ResetEngine();
}
BENCHMARK(BM_FlockFrame)->Arg(50)->Arg(200)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
