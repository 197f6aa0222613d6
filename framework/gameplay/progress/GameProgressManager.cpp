#include "framework/gameplay/progress/GameProgressManager.h"

#include <limits>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/core/services/Pallix.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(GameProgressManager, "GameProgressManager");

void GameProgressManager::Init() {
    m_currentLevel = PXCore::Pallix::GetInt(LEVEL_KEY, 0);
    m_currentStage = PXCore::Pallix::GetInt(STAGE_KEY, 0);
    if (m_currentLevel < 0) {
        // Only a damaged or edited store holds one; no stage list maps it, so no level could ever be
        // built from it again.
        engine::Log::Warning("Game progress: the saved level " + std::to_string(m_currentLevel) +
                             " is below 0 and names no level; starting from level 0");
        m_currentLevel = 0;
    }
}

bool GameProgressManager::CompleteStage(int levelSize, int) {
    ++m_currentStage;
    PXCore::Pallix::SetInt(STAGE_KEY, m_currentStage);
    if (levelSize < 1 || m_currentStage < levelSize) return false;
    LevelCompletedInternal();
    return true;
}

void GameProgressManager::OverrideLevel(int level) {
    m_currentLevel = level;
    PXCore::Pallix::SetInt(LEVEL_KEY, m_currentLevel);
}

void GameProgressManager::OverrideStage(int stage) {
    m_currentStage = stage;
    PXCore::Pallix::SetInt(STAGE_KEY, m_currentStage);
}

void GameProgressManager::LevelCompletedInternal() {
    OverrideStage(0);
    // The top level number repeats rather than wrapping round to a negative one.
    if (m_currentLevel < std::numeric_limits<int>::max()) ++m_currentLevel;
    PXCore::Pallix::SetInt(LEVEL_KEY, m_currentLevel);
    SendLevelCompletedEvent();
}

}  // namespace PXGameplay
