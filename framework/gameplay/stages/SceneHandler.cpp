/*
 * Builds a stage by loading scenes additively: an optional start scene, the content chosen by
 * m_loader, then an optional final scene. The load path files scene names under the stage index,
 * and each waking SceneRoot calls RegisterRoot, which files the root under m_currentLoadingStage
 * and moves the position for the next one. Unloading works from those two records. Callbacks run a
 * frame later through routines, so a second load should wait for the first one's callback, or late
 * roots are filed under the wrong stage.
 */
#include "framework/gameplay/stages/SceneHandler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "framework/gameplay/stages/LoopedLevelIndex.h"
#include "framework/gameplay/stages/SceneRoot.h"

namespace PXGameplay {

namespace {

// Turns an unset asset into a logic_error naming the field. The reference stays valid as long as
// the handler's shared_ptr holds the asset.
template <class Asset>
const Asset& Required(const std::shared_ptr<const Asset>& asset, const char* field) {
    if (!asset) throw std::logic_error(std::string("SceneHandler: ") + field + " is not set");
    return *asset;
}

// The part scenes of one level or the scenes of one tier, with a clear error for a bad index.
const SceneData& EntryAt(const MultiSceneListData& list, int index, const char* listName) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.levels.size()) {
        throw std::out_of_range(std::string("SceneHandler: ") + listName + " has no entry " + std::to_string(index));
    }
    return list.levels[static_cast<std::size_t>(index)];
}

// Also catches an empty tier: no drawn index fits it, so it throws here instead of reading past
// the end.
const SceneReference& SceneAt(const SceneData& entry, int index, int tier) {
    if (index < 0 || static_cast<std::size_t>(index) >= entry.scenes.size()) {
        throw std::out_of_range("SceneHandler: difficulty tier " + std::to_string(tier) + " has no scene " +
                                std::to_string(index));
    }
    return entry.scenes[static_cast<std::size_t>(index)];
}

// The auto-scale curve is flat: every stage is one part of total difficulty 0.
int GetLevelSize(int) { return 1; }
int GetTotalDifficulty(int) { return 0; }

}  // namespace

const SimpleSceneListData& SceneHandler::SimpleList() const { return Required(m_simple, "m_simple"); }
const MultiSceneListData& SceneHandler::OverrideList() const {
    return Required(m_multiOverrideList, "m_multiOverrideList");
}
const MultiSceneListData& SceneHandler::DifficultyList() const {
    return Required(m_multiDifficultyList, "m_multiDifficultyList");
}
const StageDifficultyData& SceneHandler::DifficultyData() const {
    return Required(m_difficultyData, "m_difficultyData");
}

void SceneHandler::Init() {
    // Without its list the loader cannot run; the first lookup reports which field is missing.
    const bool simple = m_loader == LoadType::SIMPLE_SCENE;
    if (simple ? !m_simple : !m_multiOverrideList) return;
    const auto length =
        static_cast<std::int32_t>(simple ? m_simple->levels.size() : m_multiOverrideList->levels.size());
    // Keeps the loop window within the list, as LoopedLevelIndex rejects a larger one: a buffer of
    // 5 over 3 levels becomes 3. An empty list gives 0, and the lookup then throws.
    m_loopedLevelbuffer = std::min(length, m_loopedLevelbuffer);
}

void SceneHandler::LoadStage(int stageIndex, Callback stageLoaded, bool resetPosition) {
    GenerateStageInternal(stageIndex, std::move(stageLoaded), resetPosition);
}

// Stage index, size and start position are all set before the first LoadScene, because roots read
// and change this state as they wake. Without a reset the stage starts where the previous one
// ended. A missing list or bad index throws midway, after the start scene has been requested and
// recorded.
void SceneHandler::GenerateStageInternal(int stageIndex, Callback stageLoaded, bool resetPosition) {
    m_currentLoadingStage = stageIndex;
    m_stageSizes[stageIndex] = 0;
    if (resetPosition) {
        m_nextRootPosition = engine::Vector3::zero();
        m_lastStageStartPosition = engine::Vector3::zero();
    } else {
        m_lastStageStartPosition = m_nextRootPosition;
    }
    m_nextRootPosition = m_lastStageStartPosition + m_sceneStartOffset;

    LoadScene(m_startScene, stageIndex);
    // In both difficulty modes the override list supplies the first stages and generation takes
    // over past its end: with 5 override levels, stages 0 to 4 are authored and stage 5 is the
    // first generated one. An empty list means every stage is generated.
    const auto insideOverrideList = [&] {
        return stageIndex >= 0 && static_cast<std::size_t>(stageIndex) < OverrideList().levels.size();
    };
    switch (m_loader) {
        case LoadType::SIMPLE_SCENE: SimpleGeneration(stageIndex); break;
        case LoadType::MULTI_SCENE: MutiGeneration(stageIndex); break;
        case LoadType::MULTI_SCENE_DIFFICULTY_SCALE:
            if (insideOverrideList()) {
                MutiGeneration(stageIndex);
            } else {
                DifficultyScaleGeneration(stageIndex);
            }
            break;
        case LoadType::MULTI_SCENE_DIFFICULTY_AUTOSCALE:
            if (insideOverrideList()) {
                MutiGeneration(stageIndex);
            } else {
                DifficultyAutoScaleGeneration(stageIndex);
            }
            break;
    }
    LoadScene(m_finalScene, stageIndex);
    StartRoutine(AfterSceneLoadedActions(std::move(stageLoaded)));
}

void SceneHandler::SimpleGeneration(int stageIndex) {
    LoadScene(SimpleList().GetScene(stageIndex, m_loopedLevelbuffer), stageIndex);
}

// Three parts load as part, in-between, part, in-between, part, and count as a size of 3. Looping
// applies only in MULTI_SCENE mode, since the difficulty modes call this with indices inside the
// list.
void SceneHandler::MutiGeneration(int stageIndex) {
    const MultiSceneListData& list = OverrideList();
    const int entry = LoopedLevelIndex(stageIndex, static_cast<int>(list.levels.size()), m_loopedLevelbuffer);
    const auto& parts = list.levels[static_cast<std::size_t>(entry)].scenes;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) LoadScene(m_inbetweenScene, stageIndex);
        LoadScene(parts[i], stageIndex);
        ++m_stageSizes[stageIndex];
    }
}

// Makes a stage's draws repeatable: the same index and fudge give the same scenes on every visit.
// It reseeds the engine's shared generator, so it has to come before the first draw, and other
// users of that generator are affected too.
void SceneHandler::SeedRandomForStage(int stageIndex) const {
    // The seed is a 32-bit sum that wraps, as the content tables expect.
    const auto seed = static_cast<std::uint32_t>(stageIndex) + static_cast<std::uint32_t>(m_randomSeedFudge);
    engine::Random::InitState(static_cast<int>(seed));
}

void SceneHandler::DifficultyScaleGeneration(int stageIndex) {
    SeedRandomForStage(stageIndex);
    const StageDifficultyData& table = DifficultyData();
    // An empty table must stop here, as lastRow would be -1 and clamp needs its lower bound not to
    // exceed its upper.
    if (table.levels.empty())
        throw std::out_of_range("SceneHandler: m_difficultyData has no rows for stage " + std::to_string(stageIndex));
    const int lastRow = static_cast<int>(table.levels.size()) - 1;
    // Rows go by the raw stage index, not counted from the end of the override list, and the last
    // row serves all later stages: with 10 rows, stage 25 uses row 9.
    const auto& row = table.levels[static_cast<std::size_t>(std::clamp(stageIndex, 0, lastRow))];
    const MultiSceneListData& tiers = DifficultyList();
    for (const std::int32_t tier : row.difficulties) {
        const SceneData& scenes = EntryAt(tiers, tier, "m_multiDifficultyList");
        const int drawn = engine::Random::Range(0, static_cast<int>(scenes.scenes.size()));
        LoadScene(SceneAt(scenes, drawn, tier), stageIndex);
    }
}

void SceneHandler::GenerateDifficultyArray(int stageIndex) {
    m_difficultyArray.assign(static_cast<std::size_t>(GetLevelSize(stageIndex)), GetTotalDifficulty(stageIndex));
}

void SceneHandler::DifficultyAutoScaleGeneration(int stageIndex) {
    GenerateDifficultyArray(stageIndex);
    SeedRandomForStage(stageIndex);
    const MultiSceneListData& tiers = DifficultyList();
    for (std::size_t i = 0; i < m_difficultyArray.size(); ++i) {
        const int difficulty = m_difficultyArray[i];
        // Finds the highest tier not above the difficulty: for 4 tiers and difficulty 0 it steps
        // from 3 down to 0. With no tiers it stays at -1 and EntryAt throws.
        int tier = static_cast<int>(tiers.levels.size()) - 1;
        while (tier >= 0 && tier > difficulty) --tier;
        const SceneData& scenes = EntryAt(tiers, tier, "m_multiDifficultyList");
        // The tier's last scene is left out of the draw unless it is the tier's only scene.
        const int drawn = engine::Random::Range(0, static_cast<int>(scenes.scenes.size()) - 1);
        if (i > 0) LoadScene(m_inbetweenScene, stageIndex);
        LoadScene(SceneAt(scenes, drawn, tier), stageIndex);
        ++m_stageSizes[stageIndex];
    }
}

void SceneHandler::LoadSceneByName(int scenarioIndex, const std::string& sceneName, Callback sceneLoaded,
                                   bool resetPosition, bool keepSamePos) {
    LoadSceneByNameInternal(scenarioIndex, sceneName, std::move(sceneLoaded), resetPosition, keepSamePos);
}

// keepSamePos wins over resetPosition and puts the scene at the start of the last stage, for
// example to replace it. Otherwise the scene starts at the origin or follows on from the last
// root.
void SceneHandler::LoadSceneByNameInternal(int scenarioIndex, const std::string& sceneName, Callback sceneLoaded,
                                           bool resetPosition, bool keepSamePos) {
    m_currentLoadingStage = scenarioIndex;
    if (keepSamePos) {
        m_nextRootPosition = m_lastStageStartPosition;
    } else if (resetPosition) {
        m_nextRootPosition = engine::Vector3::zero();
        m_lastStageStartPosition = engine::Vector3::zero();
    } else {
        m_lastStageStartPosition = m_nextRootPosition;
    }
    LoadScene(sceneName, scenarioIndex);
    StartRoutine(AfterSceneLoadedActions(std::move(sceneLoaded)));
}

void SceneHandler::LoadScene(const SceneReference& scene, int stageIndex) {
    // Start, in-between and final scenes are optional, so a reference without a scene is skipped
    // and leaves no record.
    if (scene.Exists()) LoadScene(scene.GetName(), stageIndex);
}

void SceneHandler::LoadScene(const std::string& sceneName, int stageIndex) {
    // Recorded before, and whether or not, the engine finds the scene: unloading goes by the record.
    m_loadedSceneNames[stageIndex].push_back(sceneName);
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Additive);
}

// Chains the roots: one at (0, 0, 10) with end point (0, 0, 20) and start offset (0, 0, 1) puts
// the next at (0, 0, 31). The end point is added unrotated.
void SceneHandler::RegisterRoot(SceneRoot& newSceneRoot) {
    m_nextRootForward = newSceneRoot.EndPointForward().normalized();
    m_nextRootPosition = newSceneRoot.transform().position() + newSceneRoot.EndPoint() + m_sceneStartOffset;
    m_loadedSceneRoots[m_currentLoadingStage].emplace_back(&newSceneRoot);
}

const std::vector<engine::Ref<SceneRoot>>& SceneHandler::GetAllRootsForStage(int stageIndex) const {
    const auto it = m_loadedSceneRoots.find(stageIndex);
    if (it == m_loadedSceneRoots.end()) {
        throw std::out_of_range("SceneHandler: no roots registered for stage " + std::to_string(stageIndex));
    }
    // The reference points into the map, so it dangles once the stage is unloaded; copy the list
    // to keep it longer.
    return it->second;
}

// Sizes outlive unloading, since CleanUpStages leaves m_stageSizes alone. LoadSceneByName writes
// no size, so an index used only there throws.
int SceneHandler::GetScenarioSize(int index) const {
    const auto it = m_stageSizes.find(index);
    if (it == m_stageSizes.end()) {
        throw std::out_of_range("SceneHandler: stage " + std::to_string(index) + " was never loaded");
    }
    return it->second;
}

void SceneHandler::UnloadStage(int index, Callback callback) {
    StartRoutine(CleanUpStages(index, std::move(callback)));
}

// -1 is reserved to mean every stage, so no single stage can be unloaded under that index.
void SceneHandler::UnloadAll(Callback callback) { StartRoutine(CleanUpStages(-1, std::move(callback))); }

// The callback is taken by value so that the routine owns it across the wait; a reference could be
// dead by the next frame.
engine::Routine SceneHandler::AfterSceneLoadedActions(Callback callback) {
    co_await engine::NextFrame{};
    if (callback) callback();
}

engine::Routine SceneHandler::CleanUpStages(int index, Callback callback) {
    // Runs at once inside the start call, so a load of the same index right after is filed anew.
    if (index == -1) {
        // The loop walks m_loadedSceneNames itself, so UnloadStageInternal must not erase from it;
        // the records are cleared afterwards.
        for (const auto& [stage, names] : m_loadedSceneNames) UnloadStageInternal(stage);
        m_loadedSceneRoots.clear();
        m_loadedSceneNames.clear();
    } else {
        UnloadStageInternal(index);
        m_loadedSceneNames.erase(index);
        m_loadedSceneRoots.erase(index);
    }
    co_await engine::NextFrame{};
    if (callback) callback();
}

void SceneHandler::UnloadStageInternal(int index) {
    const auto roots = m_loadedSceneRoots.find(index);
    if (roots == m_loadedSceneRoots.end()) return;
    for (const auto& root : roots->second) {
        // A root may already have been destroyed elsewhere, in which case its Ref gives null and
        // is passed over.
        if (SceneRoot* alive = root.Get()) engine::Destroy(&alive->gameObject());
    }
    if (const auto names = m_loadedSceneNames.find(index); names != m_loadedSceneNames.end()) {
        for (const std::string& name : names->second) engine::SceneManager::UnloadSceneAsync(name);
    }
}

void SceneHandler::Reflect(engine::Fields& f) {
    SingletonComponent::Reflect(f);
    f("m_loader", m_loader);
    f("m_sceneStartOffset", m_sceneStartOffset);
    f("m_randomSeedFudge", m_randomSeedFudge);
    f("m_loopedLevelbuffer", m_loopedLevelbuffer);
    f("m_useOrientation", m_useOrientation);
    f("m_startScene", m_startScene);
    f("m_inbetweenScene", m_inbetweenScene);
    f("m_finalScene", m_finalScene);
    f("m_simple", m_simple);
    f("m_multiOverrideList", m_multiOverrideList);
    f("m_multiDifficultyList", m_multiDifficultyList);
    f("m_difficultyData", m_difficultyData);
}

}  // namespace PXGameplay

ENGINE_REGISTER_COMPONENT(PXGameplay::SceneHandler, "SceneHandler");
