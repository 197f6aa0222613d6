/*
 * Opens a loader scene and reports which other scenes are open, for the stage tests. OpenLoader
 * must come first: it sets the handler that LoadAndList uses and the scene name that StageScenes
 * leaves out.
 */
#include "framework/stages/StageFixture.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace stages_test {

PXGameplay::SceneHandler& StageTest::OpenLoader(const std::string& loaderScene) {
    UseTestAssets("stages");
    LoadScene(loaderScene);
    m_loaderScene = loaderScene;
    // The loader lives in the scene just opened, so it can be looked up only after the load.
    handler = PXGameplay::SceneHandler::Instance();
    if (!handler) throw std::logic_error("no stage loader in " + loaderScene);
    return *handler;
}

std::vector<std::string> StageTest::StageScenes() const {
    std::vector<std::string> names;
    for (const engine::Scene* scene : engine::SceneManager::loadedScenes()) {
        if (scene->name() != m_loaderScene) names.push_back(scene->name());
    }
    return names;
}

std::vector<std::string> StageTest::LoadAndList(int stageIndex) {
    handler->LoadStage(stageIndex, {}, true);
    Step();
    std::vector<std::string> names = StageScenes();
    // The names are copied before the unload, and the second step lets the scenes close before the
    // next case.
    handler->UnloadStage(stageIndex);
    Step();
    return names;
}

}  // namespace stages_test
