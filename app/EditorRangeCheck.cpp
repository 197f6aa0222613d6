/*
 * Refuses component values that would load but break later in play. CheckEditorRanges visits the
 * components under each root and hands the three kinds it knows to their own check. A Checker
 * collects the component's fields through its Reflect method, so private members can be read by
 * name without access to the class. The first value out of range throws an AssetError, and the
 * remaining fields and components are not looked at.
 */
#include "EditorRangeCheck.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "framework/gameplay/stages/MultiSceneListData.h"
#include "framework/gameplay/stages/SceneHandler.h"
#include "framework/gameplay/stages/SimpleSceneListData.h"
#include "game/characters/FieldOfView.h"
#include "game/ghosts/GhostManager.h"

namespace {

// A component's reflected fields by name, read with the type the component lists them with.
class ReflectedFields : public engine::Fields {
public:
    // Reflect calls back into Visit, which is possible here because the map is built before the
    // constructor body runs. The map keeps references to the values and not copies, so the
    // component must outlive this object.
    explicit ReflectedFields(engine::Component& component) { component.Reflect(*this); }

    template <class T>
    const T& Get(std::string_view name) const {
        // The codec's address serves as the type tag: the cast below is valid only when it matches
        // T. A wrong name or type is a mistake in the check and not in the content, hence a
        // logic_error, which CheckGameAssets does not catch.
        const auto found = m_fields.find(name);
        if (found == m_fields.end() || found->second.codec != &engine::CodecOf<T>())
            throw std::logic_error("the range check reads a field its component does not list: " + std::string(name));
        return *static_cast<const T*>(found->second.value);
    }

protected:
    // The key is a view of the field's name, so those characters must live as long as the map. If
    // a name is listed twice, emplace keeps the first.
    void Visit(const engine::FieldRef& field) override { m_fields.emplace(field.name, field); }

private:
    std::map<std::string_view, engine::FieldRef, std::less<>> m_fields;
};

// Reports the first value out of its range for one component.
class Checker {
public:
    Checker(engine::Component& component, const std::string& file)
        : m_fields(component), m_file(file), m_object("'" + component.gameObject().name() + "'") {}

    template <class T>
    const T& Field(const char* name) const {
        return m_fields.Get<T>(name);
    }
    // The names of the file, object and field go into the error separately from the problem text,
    // so `problem` need not repeat them.
    void Require(bool holds, const char* field, const std::string& problem) const {
        if (!holds) throw engine::AssetError(m_file, m_object, field, problem);
    }

private:
    ReflectedFields m_fields;
    // Held by reference: a Checker must not outlive the file name it was given. CheckComponent
    // uses it only as a temporary within one call.
    const std::string& m_file;
    std::string m_object;
};

// A null list also counts as 0 levels, so callers test for null first when an unset list should
// pass.
template <class List>
std::size_t LevelCount(const std::shared_ptr<const List>& list) {
    return list ? list->levels.size() : 0;
}

void CheckStageLoader(const Checker& check) {
    using PXGameplay::SceneHandler;
    // Both ends are allowed: 1 and 99999 pass, 0 and 100000 do not.
    const auto buffer = check.Field<std::int32_t>("m_loopedLevelbuffer");
    check.Require(buffer >= 1 && buffer <= 99999, "m_loopedLevelbuffer",
                  "looped-level buffer " + std::to_string(buffer) + " is outside 1..99999");
    // A list that is not set at all is reported by the loader's first lookup; an empty one would
    // only fail once a level past its end is asked for.
    if (check.Field<SceneHandler::LoadType>("m_loader") == SceneHandler::LoadType::SIMPLE_SCENE) {
        // Only the list the chosen load type uses is checked; the other may be empty.
        const auto& list = check.Field<std::shared_ptr<const PXGameplay::SimpleSceneListData>>("m_simple");
        check.Require(!list || LevelCount(list) > 0, "m_simple", "the level list has no levels");
    } else {
        const auto& list = check.Field<std::shared_ptr<const PXGameplay::MultiSceneListData>>("m_multiOverrideList");
        check.Require(!list || LevelCount(list) > 0, "m_multiOverrideList", "the level list has no levels");
    }
}

void CheckVisionCone(const Checker& check) {
    // The angle is checked first so that the ray count is worked out from a positive, finite
    // number. An angle of 90 at resolution 0.5 gives 45 rays; an angle of 1 at 0.4 gives 0.4,
    // which rounds to 0 and is refused. A NaN fails the comparisons too.
    const float angle = check.Field<float>("m_viewAngle");
    const float resolution = check.Field<float>("m_meshResolution");
    check.Require(angle > 0.0f && std::isfinite(angle), "m_viewAngle", "the view angle must be positive");
    // The cone casts one ray per step of 1 / resolution degrees.
    const float rays = std::nearbyint(angle * resolution);
    check.Require(rays >= 1.0f && std::isfinite(rays), "m_meshResolution",
                  "view angle x mesh resolution must give at least 1 ray");
}

void CheckGhostRecorder(const Checker& check) {
    const float rate = check.Field<float>("m_frameRate");
    check.Require(rate > 0.0f && rate <= GhostManager::MAX_FRAME_RATE, "m_frameRate",
                  "the sample rate must be above 0 and at most " +
                      std::to_string(static_cast<int>(GhostManager::MAX_FRAME_RATE)) + " per second");
}

// The casts also match classes derived from these three. Other components pass unchecked, so a new
// range rule needs a branch here.
void CheckComponent(engine::Component& component, const std::string& file) {
    if (dynamic_cast<PXGameplay::SceneHandler*>(&component)) {
        CheckStageLoader(Checker(component, file));
    } else if (dynamic_cast<FieldOfView*>(&component)) {
        CheckVisionCone(Checker(component, file));
    } else if (dynamic_cast<GhostManager*>(&component)) {
        CheckGhostRecorder(Checker(component, file));
    }
}

}  // namespace

void CheckEditorRanges(const std::vector<engine::GameObject*>& roots, const std::string& file) {
    for (engine::GameObject* root : roots)
        for (engine::Component* component : root->GetComponentsInChildren<engine::Component>(true))
            CheckComponent(*component, file);
}
