#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/core/singleton/SingletonComponent.h"
#include "framework/gameplay/stages/MultiSceneListData.h"
#include "framework/gameplay/stages/SceneReference.h"
#include "framework/gameplay/stages/SimpleSceneListData.h"
#include "framework/gameplay/stages/StageDifficultyData.h"

namespace PXGameplay {

class SceneRoot;

// Turns a stage index into a sequence of scenes, loads them additively one after another, chains
// their roots end to start, remembers per stage what it loaded and unloads a stage on request.
// One stage load is in flight at a time: roots register under the stage being loaded.
class SceneHandler : public PXCore::SingletonComponent<SceneHandler> {
public:
    enum class LoadType : std::int32_t {
        SIMPLE_SCENE = 0,
        MULTI_SCENE = 1,
        MULTI_SCENE_DIFFICULTY_SCALE = 2,
        MULTI_SCENE_DIFFICULTY_AUTOSCALE = 3,
    };
    using Callback = std::function<void()>;

    void Init() override;

    // `stageLoaded` runs one frame after the call, once the scenes have woken.
    void LoadStage(int stageIndex, Callback stageLoaded = {}, bool resetPosition = false);
    void LoadSceneByName(int scenarioIndex, const std::string& sceneName, Callback sceneLoaded = {},
                         bool resetPosition = false, bool keepSamePos = false);
    // Unloads at once; the callback runs one frame later.
    void UnloadStage(int index, Callback callback = {});
    void UnloadAll(Callback callback = {});

    // The live list of the stage's roots. Throws std::out_of_range naming the index when none registered.
    const std::vector<engine::Ref<SceneRoot>>& GetAllRootsForStage(int stageIndex) const;
    // Throws std::out_of_range naming the index for a stage never loaded.
    int GetScenarioSize(int index) const;

    // Called by each root as it wakes, after it has placed itself.
    void RegisterRoot(SceneRoot& newSceneRoot);

    const engine::Vector3& OrientationForNextRoot() const { return m_nextRootForward; }
    const engine::Vector3& PositionForNextRoot() const { return m_nextRootPosition; }
    const engine::Vector3& LastStageStartlPosition() const { return m_lastStageStartPosition; }
    bool IsUsingOrientation() const { return m_useOrientation; }
    LoadType LoadingType() const { return m_loader; }

    void Reflect(engine::Fields& f) override;

private:
    void GenerateStageInternal(int stageIndex, Callback stageLoaded, bool resetPosition);
    void SimpleGeneration(int stageIndex);
    void MutiGeneration(int stageIndex);
    void DifficultyScaleGeneration(int stageIndex);
    void DifficultyAutoScaleGeneration(int stageIndex);
    void GenerateDifficultyArray(int stageIndex);
    void LoadSceneByNameInternal(int scenarioIndex, const std::string& sceneName, Callback sceneLoaded,
                                 bool resetPosition, bool keepSamePos);
    void LoadScene(const SceneReference& scene, int stageIndex);
    void LoadScene(const std::string& sceneName, int stageIndex);
    // The unload step of one stage: destroys its roots and releases its scenes.
    void UnloadStageInternal(int index);
    void SeedRandomForStage(int stageIndex) const;

    engine::Routine AfterSceneLoadedActions(Callback callback);
    engine::Routine CleanUpStages(int index, Callback callback);

    const SimpleSceneListData& SimpleList() const;
    const MultiSceneListData& OverrideList() const;
    const MultiSceneListData& DifficultyList() const;
    const StageDifficultyData& DifficultyData() const;

    // Configuration.
    LoadType m_loader = LoadType::SIMPLE_SCENE;
    engine::Vector3 m_sceneStartOffset{0, 0, 0};
    std::int32_t m_randomSeedFudge = 0;
    std::int32_t m_loopedLevelbuffer = 1;
    bool m_useOrientation = false;
    SceneReference m_startScene;
    SceneReference m_inbetweenScene;
    SceneReference m_finalScene;
    std::shared_ptr<const SimpleSceneListData> m_simple;
    std::shared_ptr<const MultiSceneListData> m_multiOverrideList;
    std::shared_ptr<const MultiSceneListData> m_multiDifficultyList;
    std::shared_ptr<const StageDifficultyData> m_difficultyData;

    // Chaining state, carried across stages.
    engine::Vector3 m_nextRootForward{0, 0, 1};
    engine::Vector3 m_nextRootPosition{0, 0, 0};
    engine::Vector3 m_lastStageStartPosition{0, 0, 0};

    std::map<int, std::vector<std::string>> m_loadedSceneNames;
    std::map<int, std::vector<engine::Ref<SceneRoot>>> m_loadedSceneRoots;
    std::map<int, std::int32_t> m_stageSizes;
    std::vector<std::int32_t> m_difficultyArray;
    int m_currentLoadingStage = 0;
};

}  // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::SceneHandler::LoadType,
                  {"SIMPLE_SCENE", PXGameplay::SceneHandler::LoadType::SIMPLE_SCENE},
                  {"MULTI_SCENE", PXGameplay::SceneHandler::LoadType::MULTI_SCENE},
                  {"MULTI_SCENE_DIFFICULTY_SCALE", PXGameplay::SceneHandler::LoadType::MULTI_SCENE_DIFFICULTY_SCALE},
                  {"MULTI_SCENE_DIFFICULTY_AUTOSCALE",
                   PXGameplay::SceneHandler::LoadType::MULTI_SCENE_DIFFICULTY_AUTOSCALE});
