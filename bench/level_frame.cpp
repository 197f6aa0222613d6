// Frame times of every shipped level played headless by the game's own autoplay, one benchmark per
// entry of the level list: from the frame the game's main scene comes in (the level's stage load
// and start-up included) to the frame the level ends. No rendering. Reports the median, 90th and
// 99th percentile and the worst frame in processor time, the 99th percentile of Bullet's own
// simulation step (what no code of ours can make cheaper short of simulating less), and at the end
// the heaviest level against a budget of 0.25 ms at the 99th percentile.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "support/ScratchDir.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/services/Vavivaza.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "framework/gameplay/stages/MultiSceneListData.h"
#include "game/autoplay/AutoplayDriver.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The seed `--autoplay` plays with; each level reseeds from it as its scenes come in.
constexpr int kAutoplaySeed = 4;
// Game time after which a level counts as stuck, as the autoplay's own default.
constexpr float kLevelSeconds = 120.0f;
const char* const kLevelList = "Stages/Levels";

std::filesystem::path AssetsRoot() { return CELLBREAK_BENCH_ASSETS; }

// The frame loop's own processor time: on a shared machine, time spent waiting for the core is
// not the frame's.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct LevelRun {
    std::vector<double> frameSeconds;
    std::vector<double> bulletStepSeconds;
    std::optional<AutoplayDriver::LevelResult> result;
};

// Bullet calls these around each of its simulation steps, collision detection and solver
// included; our sync before it and our write-back and contact reports after it are outside.
double s_bulletStepStart = 0;
void BulletStepStarts(btDynamicsWorld*, btScalar) { s_bulletStepStart = ThreadSeconds(); }
void BulletStepEnds(btDynamicsWorld* world, btScalar) {
    static_cast<LevelRun*>(world->getWorldUserInfo())->bulletStepSeconds.push_back(ThreadSeconds() - s_bulletStepStart);
}

// Bullet's world is built anew when a level's scene empties it, so the timer is put on before each
// frame; the step of a frame whose scene load built a new world goes untimed.
void TimeBulletSteps(LevelRun& run) {
    btDiscreteDynamicsWorld& world = engine::PhysicsWorld::Get().bullet();
    world.setInternalTickCallback(&BulletStepStarts, &run, true);
    world.setInternalTickCallback(&BulletStepEnds, &run, false);
}

// One level from a fresh engine and empty saved progress, the way `--autoplay --level N` plays it.
LevelRun PlayLevel(int level, const std::filesystem::path& dataDir) {
    engine::ResetEngine();
    engine::Assets::SetRoot(AssetsRoot());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::PlayerPrefs::Open(dataDir);
    LevelRun run;
    bool installed = false;
    engine::SceneManager::AddSceneLoadedListener([&](engine::Scene&) {
        if (!PXCore::Vavivaza::Instance().Core()) return;
        if (!installed) PXGameplay::GameProgressManager::Instance()->OverrideLevel(level);
        engine::Random::InitState(kAutoplaySeed + PXGameplay::GameProgressManager::CurrentLevel());
        if (installed) return;
        installed = true;
        engine::GameObject* holder = engine::GameObject::Create("Autoplay");
        engine::SceneManager::DontDestroyOnLoad(*holder);
        auto* driver = holder->AddComponent<AutoplayDriver>();
        driver->SetTimeLimit(kLevelSeconds);
        driver->SetResultListener([&run](const AutoplayDriver::LevelResult& result) { run.result = result; });
    });
    engine::SceneManager::LoadScene("Main");
    engine::PlayerLoop::Frame(kFrame);  // the main scene wakes: the game's own start, not the level's
    const int budget = static_cast<int>((kLevelSeconds + 10.0f) * 60.0f);
    for (int frame = 0; frame < budget && !run.result; ++frame) {
        TimeBulletSteps(run);
        const double start = ThreadSeconds();
        engine::PlayerLoop::Frame(kFrame);
        run.frameSeconds.push_back(ThreadSeconds() - start);
    }
    engine::PlayerLoop::Quit();
    engine::ResetEngine();
    engine::PlayerPrefs::Close();
    return run;
}

// The budget of the heaviest level's 99th percentile.
constexpr double kP99BudgetSeconds = 0.25e-3;

struct Heaviest {
    int level = -1;
    double p99 = 0;
    double median = 0;
    double bulletStepP99 = 0;
};
Heaviest s_heaviest;

double Percentile(std::vector<double> sorted, double share) {
    const auto at = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

void BM_LevelFrame(benchmark::State& state, int level) {
    const ScratchDir dataDir("bench-level-frame-" + std::to_string(level));
    engine::Audio::Init(engine::AudioMode::Null);
    LevelRun run;
    for (auto _ : state) {
        run = PlayLevel(level, dataDir.path());
        double total = 0;
        for (double seconds : run.frameSeconds) total += seconds;
        state.SetIterationTime(total);
    }
    engine::Audio::Shutdown();
    if (!run.result || !run.result->complete || run.frameSeconds.empty()) {
        state.SkipWithError(("level " + std::to_string(level) + " did not complete under the autoplay").c_str());
        return;
    }
    std::vector<double> sorted = run.frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(sorted.size());
    state.counters["median_us"] = Percentile(sorted, 0.5) * 1e6;
    state.counters["p90_us"] = Percentile(sorted, 0.9) * 1e6;
    state.counters["p99_us"] = Percentile(sorted, 0.99) * 1e6;
    state.counters["max_us"] = sorted.back() * 1e6;
    std::vector<double> steps = run.bulletStepSeconds;
    std::sort(steps.begin(), steps.end());
    const double bulletStepP99 = steps.empty() ? 0 : Percentile(steps, 0.99);
    state.counters["bullet_step_p99_us"] = bulletStepP99 * 1e6;
    if (Percentile(sorted, 0.99) > s_heaviest.p99)
        s_heaviest = {level, Percentile(sorted, 0.99), Percentile(sorted, 0.5), bulletStepP99};
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(run.result->seconds).substr(0, 4) +
                   " s of play");
}

}  // namespace

int main(int argc, char** argv) {
    engine::Assets::SetRoot(AssetsRoot());
    const auto levels = engine::Assets::Load<PXGameplay::MultiSceneListData>(kLevelList)->levels.size();
    for (std::size_t level = 0; level < levels; ++level) {
        const std::string name = "BM_LevelFrame/" + std::to_string(level);
        benchmark::RegisterBenchmark(name.c_str(), BM_LevelFrame, static_cast<int>(level))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (s_heaviest.level >= 0) {
        std::printf(
            "heaviest level by p99: %d, p99 %.0f us, median %.0f us, Bullet's own step p99 %.0f us (budget %.0f us at "
            "p99)\n",
            s_heaviest.level, s_heaviest.p99 * 1e6, s_heaviest.median * 1e6, s_heaviest.bulletStepP99 * 1e6,
            kP99BudgetSeconds * 1e6);
    }
    return 0;
}
