#pragma once

#include "framework/core/events/Event.h"
#include "framework/core/singleton/SingletonComponent.h"

namespace PXGameplay {

// The player's place in the game: the current level and the stages of it completed so far. Reads
// both from the save store once, writes every change straight back, and announces completed levels.
class GameProgressManager : public PXCore::SingletonComponent<GameProgressManager> {
public:
    using BasicDelegate = PXCore::Handler<>;
    static constexpr const char* LEVEL_KEY = "progress_manager_level";
    static constexpr const char* STAGE_KEY = "progress_manager_stage";

    // Raised after a level has been completed and both numbers are stored.
    static inline PXCore::Event<BasicDelegate> LevelCompleted{"GameProgressManager::LevelCompleted"};

    static int CurrentLevel() { return Instance()->m_currentLevel; }
    static int CurrentStage() { return Instance()->m_currentStage; }
    static void SendLevelCompletedEvent() { LevelCompleted.Send(); }

    void Init() override;
    // Completes one stage; true when that also completed the level. The score is not used.
    bool CompleteStage(int levelSize = 1, int score = -1);
    void StartStage() {}
    void FailStage(int score = -1) { (void)score; }
    void OverrideLevel(int level);
    void OverrideStage(int stage);
    void LevelCompletedInternal();

private:
    int m_currentLevel = 0;
    int m_currentStage = 0;
};

}  // namespace PXGameplay
