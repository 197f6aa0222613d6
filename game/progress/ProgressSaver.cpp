/*
 * Saves through Pallix when GameProgressManager announces a completed level, listening only
 * between OnEnable and OnDisable.
 */
#include "game/progress/ProgressSaver.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/core/services/Pallix.h"
#include "framework/gameplay/progress/GameProgressManager.h"

ENGINE_REGISTER_COMPONENT(ProgressSaver, "ProgressSaver");

using PXGameplay::GameProgressManager;

void ProgressSaver::OnEnable() {
    GameProgressManager::LevelCompleted.Subscribe(
        GameProgressManager::BasicDelegate::Bind(this, &ProgressSaver::HandleLevelCompleted));
}

void ProgressSaver::OnDisable() {
    // The delegate is not stored, so this must bind the same object and method as OnEnable.
    GameProgressManager::LevelCompleted.Unsubscribe(
        GameProgressManager::BasicDelegate::Bind(this, &ProgressSaver::HandleLevelCompleted));
}

void ProgressSaver::HandleLevelCompleted() { PXCore::Pallix::Save(); }
