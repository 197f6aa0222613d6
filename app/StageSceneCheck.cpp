/*
 * Makes sure that the scenes named by stage lists and by component fields can be found and carry a
 * SceneRoot. ProblemWith does the judging and returns a text, empty when all is well; its callers
 * add where the name was found and throw. Checking one name reads that scene's file and builds its
 * objects for a moment, so the engine's asset root must be set beforehand.
 */
#include "StageSceneCheck.h"

#include <filesystem>
#include <functional>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "framework/gameplay/stages/MultiSceneListData.h"
#include "framework/gameplay/stages/SceneRoot.h"
#include "framework/gameplay/stages/SimpleSceneListData.h"

namespace {

bool HasRootWithSceneRoot(const std::string& sceneName) {
    const std::string file = (engine::Assets::Root() / "Scenes" / (sceneName + ".scene.json")).string();
    bool found = false;
    // The loop goes on after a match because every root read here exists only for this look and
    // has to be destroyed. Breaking out early would leave the rest in the world.
    for (engine::GameObject* root : engine::SceneReader::ReadObjects(engine::SceneReader::ParseFile(file), file)) {
        found = found || root->GetComponent<PXGameplay::SceneRoot>() != nullptr;
        engine::World::Get().DestroyImmediate(*root);
    }
    return found;
}

// Empty names no scene: the start, in-between and final scenes are optional.
std::string ProblemWith(const SceneReference& scene) {
    if (!scene.Exists()) return {};
    // The name is looked up before the file is read, so an unknown scene gets this plain message.
    if (!engine::SceneManager::SceneExists(scene.GetName())) return "no scene named \"" + scene.GetName() + "\"";
    if (!HasRootWithSceneRoot(scene.GetName()))
        return "scene \"" + scene.GetName() + "\" has no SceneRoot on a root object";
    return {};
}

// `level` is the position in the list counted from 0, so the first entry is reported as "level 0".
// The object name is empty because a config asset has none.
void CheckListEntry(const SceneReference& scene, const std::string& file, std::size_t level) {
    if (std::string problem = ProblemWith(scene); !problem.empty())
        throw engine::AssetError(file, "", "levels", "level " + std::to_string(level) + ": " + problem);
}

// Finds the fields of type SceneReference among those a component lists.
class SceneReferenceFields : public engine::Fields {
public:
    explicit SceneReferenceFields(std::function<void(const char*, const SceneReference&)> visit)
        : m_visit(std::move(visit)) {}

protected:
    void Visit(const engine::FieldRef& field) override {
        // Matching the codec proves the value's type, which the cast relies on; fields of other
        // types are skipped.
        if (field.codec == &engine::CodecOf<SceneReference>())
            m_visit(field.name, *static_cast<const SceneReference*>(field.value));
    }

private:
    std::function<void(const char*, const SceneReference&)> m_visit;
};

}  // namespace

void CheckStageListScenes(const std::string& assetPath) {
    const std::string file = (engine::Assets::Root() / (assetPath + ".asset.json")).string();
    // The type is read from the raw JSON first, because Load needs the matching class as its
    // template argument. A missing type reads as empty and matches neither list.
    const std::string type = engine::SceneReader::ParseFile(file).value("type", "");
    if (type == "MultiSceneListData") {
        // One level may name several scenes here, and each of them is reported under the same
        // level number.
        const auto list = engine::Assets::Load<PXGameplay::MultiSceneListData>(assetPath);
        for (std::size_t level = 0; level < list->levels.size(); ++level)
            for (const SceneReference& scene : list->levels[level].scenes) CheckListEntry(scene, file, level);
    } else if (type == "SimpleSceneListData") {
        const auto list = engine::Assets::Load<PXGameplay::SimpleSceneListData>(assetPath);
        for (std::size_t level = 0; level < list->levels.size(); ++level)
            CheckListEntry(list->levels[level], file, level);
    }
}

// Goes through every component and not just the stage loader, so a scene reference added to
// another class is checked as well. The roots stay the caller's to destroy.
void CheckStageLoaderScenes(const std::vector<engine::GameObject*>& roots, const std::string& file) {
    for (engine::GameObject* root : roots) {
        for (engine::Component* component : root->GetComponentsInChildren<engine::Component>(true)) {
            const std::string object = "'" + component->gameObject().name() + "'";
            // The lambda borrows `object` and `file`, which is fine because Reflect calls it
            // before this turn of the loop ends. Its exception passes out through Reflect.
            SceneReferenceFields fields([&](const char* field, const SceneReference& scene) {
                if (std::string problem = ProblemWith(scene); !problem.empty())
                    throw engine::AssetError(file, object, field, problem);
            });
            component->Reflect(fields);
        }
    }
}
