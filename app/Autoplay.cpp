#include "Autoplay.h"

#include <cstdio>
#include <memory>

#include "CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/services/Vavivaza.h"
#include "framework/gameplay/progress/GameProgressManager.h"
#include "game/autoplay/AutoplayDriver.h"

namespace {
constexpr float kDefaultLevelSeconds = 120.0f;
constexpr int kDefaultSeed = 4;
}  // namespace

float AutoplayLevelTimeLimit(const CommandLine& cl) { return cl.maxSeconds.value_or(kDefaultLevelSeconds); }

int AutoplaySeed(const CommandLine& cl) { return cl.seed.value_or(kDefaultSeed); }

AutoplaySession::AutoplaySession(const CommandLine& cl, int seed)
    : m_levels(cl.levels), m_timeLimit(AutoplayLevelTimeLimit(cl)), m_seed(seed) {
    auto installed = std::make_shared<bool>(false);
    engine::SceneManager::AddSceneLoadedListener([this, installed](engine::Scene&) {
        // Every scene of a level reseeds as it comes in, before anything in it has started (the
        // prisoners draw their personal space then): a level draws the same numbers whatever the
        // levels before it did.
        // Wrapping addition: seed plus the top level number is still a seed.
        if (PXCore::Vavivaza::Instance().Core())
            engine::Random::InitState(
                static_cast<int>(static_cast<unsigned>(m_seed) +
                                 static_cast<unsigned>(PXGameplay::GameProgressManager::CurrentLevel())));
        if (*installed) return;
        *installed = true;
        engine::GameObject* holder = engine::GameObject::Create("Autoplay");
        engine::SceneManager::DontDestroyOnLoad(*holder);
        auto* driver = holder->AddComponent<AutoplayDriver>();
        driver->SetTimeLimit(m_timeLimit);
        driver->SetResultListener([this](const AutoplayDriver::LevelResult& result) {
            (result.complete ? m_complete : m_failed) += 1;
            std::printf("level %d: %s in %.1f s\n", result.level, result.complete ? "complete" : "failed",
                        static_cast<double>(result.seconds));
            std::fflush(stdout);
            if (m_levels && levelsEnded() >= *m_levels) engine::Application::Quit();
        });
    });
}

int AutoplaySession::Finish() const {
    std::printf("%d passed, %d failed\n", m_complete, m_failed);
    const bool all = m_failed == 0 && (!m_levels || levelsEnded() >= *m_levels);
    return all ? 0 : 1;
}
