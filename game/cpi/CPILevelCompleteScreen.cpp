/*
 * Reloads the active scene by name in Single mode, which replaces all loaded scenes, so its
 * content starts afresh. Without an active scene the press does nothing.
 */
#include "game/cpi/CPILevelCompleteScreen.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

ENGINE_REGISTER_COMPONENT(CPILevelCompleteScreen, "CPILevelCompleteScreen");
ENGINE_REGISTER_METHOD(CPILevelCompleteScreen, PressedContinue);

void CPILevelCompleteScreen::PressedContinue() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active == nullptr) return;
    engine::SceneManager::LoadScene(active->name(), engine::LoadSceneMode::Single);
}
