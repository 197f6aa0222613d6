/*
 * Builds objects from scene and prefab files in stages. ReadObjects creates the objects, cloning
 * prefabs where an entry names one, and queues the component JSON; it then links parents by id,
 * and reads component fields last, since these may refer to any object of the file. FileContext
 * carries the id table and the current object and field, which must be set before a step that can
 * fail for the message to name the right place. LoadInto wakes the finished roots, while
 * ReadPrefab leaves its single root asleep as a template.
 */
#include "engine/assets/SceneReader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonParse.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

const std::set<std::string, std::less<>> kObjectKeys{"id",     "name",       "tag",      "layer",
                                                     "active", "parent",     "position", "rotation",
                                                     "scale",  "components", "prefab",   "overrides"};
// Has no id, parent, prefab or overrides: a part of a prefab instance can be adjusted, but not
// renumbered or moved to another parent, and overrides do not nest.
const std::set<std::string, std::less<>> kOverrideKeys{"path",     "name",     "tag",   "layer",     "active",
                                                       "position", "rotation", "scale", "components"};

std::filesystem::path SceneFile(const std::string& name) { return Assets::Root() / "Scenes" / (name + ".scene.json"); }

// Tracks where in the file we are so every failure names the file, the object and the field.
class FileContext : public ReadContext {
public:
    explicit FileContext(std::string file) : file(std::move(file)) {}

    // Knows only the objects registered so far, so it is used after the creation loop has
    // finished. The path reaches parts inside a prefab instance, which have no id in this file.
    GameObject& ObjectById(long long id, std::string_view path) override {
        auto it = objects.find(id);
        if (it == objects.end()) Fail("reference to missing object " + std::to_string(id));
        if (path.empty()) return *it->second;
        Transform* found = it->second->transform().Find(path);
        if (!found) Fail("reference to missing object " + std::to_string(id) + " path \"" + std::string(path) + "\"");
        return found->gameObject();
    }

    AssetError MakeError(const std::string& problem) const override { return AssetError(file, object, field, problem); }

    // Runs before the entry has been validated, hence the type checks. An entry named Door with id
    // 7 is labelled 'Door' (id 7); without a name, at index 3, it becomes #3 (id 7). Clearing the
    // field keeps a stale name out of the next message.
    void At(const nlohmann::json& entry, std::size_t index) {
        std::ostringstream label;
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
            label << "'" << entry["name"].get<std::string>() << "'";
        } else {
            label << "#" << index;
        }
        if (entry.is_object() && entry.contains("id") && entry["id"].is_number_integer())
            label << " (id " << entry["id"].get<long long>() << ")";
        object = label.str();
        field.clear();
    }

    std::string file;
    std::string object;
    std::string field;
    std::map<long long, GameObject*> objects;
};

class ComponentFieldReader : public Fields {
public:
    ComponentFieldReader(const nlohmann::json& json, FileContext& ctx) : m_json(json), m_ctx(ctx) {}
    std::set<std::string, std::less<>> known;

protected:
    void Visit(const FieldRef& field) override {
        // Recorded even when the JSON lacks the field, so that ReadPendingFields can tell an
        // omitted field from a misspelt key.
        known.insert(field.name);
        auto it = m_json.find(field.name);
        // An absent field keeps its current value: the component's default, or the prefab's value
        // on an instance.
        if (it == m_json.end()) return;
        m_ctx.field = field.name;
        field.codec->read(field.value, *it, m_ctx);
        m_ctx.field.clear();
    }

private:
    const nlohmann::json& m_json;
    FileContext& m_ctx;
};

// Field values waiting for the last stage. The JSON pointer leads into the document given to
// ReadObjects, which must therefore outlive the list; the label is a copy because the context
// moves on to other objects.
struct PendingFields {
    Component* component;
    const nlohmann::json* json;
    std::string objectLabel;
};

// Reads one optional setting, or returns the fallback when the key is absent. The field name is
// cleared on success, so a caller that rejects the value afterwards must set it again, as the
// layer check does.
template <class T>
T Value(const nlohmann::json& entry, const char* key, FileContext& ctx, T fallback) {
    auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    ctx.field = key;
    T value = fallback;
    detail::Read(value, *it, ctx);
    ctx.field.clear();
    return value;
}

// Applies only the settings present in the entry, so a prefab instance keeps the rest from its
// prefab. Position, rotation and scale are local values.
void ApplyObjectSettings(GameObject& go, const nlohmann::json& entry, FileContext& ctx) {
    if (entry.contains("name")) go.SetName(Value<std::string>(entry, "name", ctx, go.name()));
    if (entry.contains("tag")) go.SetTag(Value<std::string>(entry, "tag", ctx, go.tag()));
    if (entry.contains("layer")) {
        const int layer = Value<int>(entry, "layer", ctx, 0);
        if (layer < 0 || layer > 31) {
            ctx.field = "layer";
            ctx.Fail("layer must be within 0..31");
        }
        go.SetLayer(layer);
    }
    if (entry.contains("active")) go.SetActive(Value<bool>(entry, "active", ctx, true));
    Transform& t = go.transform();
    if (entry.contains("position")) t.SetLocalPosition(Value<Vector3>(entry, "position", ctx, t.localPosition()));
    if (entry.contains("rotation")) t.SetLocalRotation(Value<Quaternion>(entry, "rotation", ctx, t.localRotation()));
    if (entry.contains("scale")) t.SetLocalScale(Value<Vector3>(entry, "scale", ctx, t.localScale()));
}

// Adds or (on a prefab instance) overrides components; field values are read in a second pass,
// once every object of the file exists.
void CollectComponents(GameObject& go, const nlohmann::json& entry, FileContext& ctx, bool overrideExisting,
                       std::vector<PendingFields>& pending) {
    auto list = entry.find("components");
    if (list == entry.end()) return;
    ctx.field = "components";
    if (!list->is_array()) ctx.Fail("expected a list of components");
    ctx.field.clear();
    // Counts entries per type within this one list, so each object or overridden part starts again
    // from zero.
    std::map<std::string, std::size_t> seenOfType;
    for (const auto& componentJson : *list) {
        if (!componentJson.is_object() || !componentJson.contains("type") || !componentJson["type"].is_string()) {
            ctx.field = "components";
            ctx.Fail("every component needs a \"type\" name");
        }
        const std::string type = componentJson["type"].get<std::string>();
        Component* target = nullptr;
        if (overrideExisting) {
            // The n-th entry of a type overrides the n-th component of that type.
            const std::size_t nth = seenOfType[type]++;
            std::size_t found = 0;
            for (const auto& c : go.components()) {
                // The counter advances only on a type match. With components A, B, A, the second A
                // entry has nth = 1: the first A raises found to 1, B is passed over, and the last
                // A is chosen.
                if (c->typeName() == type && found++ == nth) {
                    target = c.get();
                    break;
                }
            }
        }
        // Also reached on an instance when the list has more entries of a type than the prefab has
        // components; the surplus entries add new ones.
        if (!target) {
            std::unique_ptr<Component> made = ComponentRegistry::Create(type);
            if (!made) {
                ctx.field = "type";
                ctx.Fail("unknown component type \"" + type + "\"");
            }
            target = go.AddComponent(std::move(made));
        }
        pending.push_back({target, &componentJson, ctx.object});
    }
}

void ReadPendingFields(std::vector<PendingFields>& pending, FileContext& ctx) {
    for (auto& p : pending) {
        // The context still names the last object from the earlier loops, so the saved label is
        // put back before reading.
        ctx.object = p.objectLabel;
        ComponentFieldReader reader(*p.json, ctx);
        p.component->Reflect(reader);
        if (auto* b = dynamic_cast<Behaviour*>(p.component); b && p.json->contains("enabled")) {
            ctx.field = "enabled";
            b->SetEnabled(Value<bool>(*p.json, "enabled", ctx, true));
        }
        // This check must follow Reflect, which fills the reader's set of known names.
        for (const auto& [key, value] : p.json->items()) {
            if (key == "type" || key == "enabled" || reader.known.contains(key)) continue;
            ctx.field = key;
            ctx.Fail("unknown field of " + (*p.json)["type"].get<std::string>());
        }
        ctx.field.clear();
    }
}

// Stops at the first unlisted key, so a misspelling such as "postion" is reported instead of being
// ignored.
void CheckKeys(const nlohmann::json& entry, const std::set<std::string, std::less<>>& allowed, FileContext& ctx) {
    for (const auto& [key, value] : entry.items()) {
        if (!allowed.contains(key)) {
            ctx.field = key;
            ctx.Fail("unknown object setting");
        }
    }
}

}  // namespace

// Every failure leaves as an AssetError that starts with the file path.
nlohmann::json SceneReader::ParseFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(file + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ParseJson(text.str());
    } catch (const nlohmann::json::exception& e) {
        // Syntax, and numbers beyond the range of a double (1e999).
        throw AssetError(file + ": not valid JSON: " + e.what());
    } catch (const JsonTooDeep& e) {
        throw AssetError(file + ": " + e.what());
    }
}

bool SceneReader::SceneFileExists(const std::string& sceneName) {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(SceneFile(sceneName), ec);
}

// Returns the objects without a parent, in file order and not yet awake. The caller must wake,
// keep or destroy them; the other objects hang below these roots.
std::vector<GameObject*> SceneReader::ReadObjects(const nlohmann::json& document, const std::string& fileLabel) {
    FileContext ctx(fileLabel);
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        ctx.Fail("expected {\"objects\": [...]}");
    const auto& entries = document["objects"];

    std::vector<GameObject*> created;  // parallel to entries
    std::vector<PendingFields> pending;
    std::vector<GameObject*> roots;
    try {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            ctx.At(entry, i);
            if (!entry.is_object()) ctx.Fail("expected an object entry");
            CheckKeys(entry, kObjectKeys, ctx);
            GameObject* go = nullptr;
            const bool isInstance = entry.contains("prefab");
            if (isInstance) {
                const auto path = Value<std::string>(entry, "prefab", ctx, "");
                ctx.field = "prefab";
                // Checked here so that the error names the file and object that refer to the
                // prefab.
                if (!Resources::Exists(path)) ctx.Fail("no such prefab \"" + path + "\"");
                // Loading can lead back into ReadObjects when the prefab is built from other
                // prefabs; each call has its own context.
                GameObject& prefab = Resources::LoadOrThrow(path);
                ctx.field.clear();
                std::unordered_map<const Object*, Object*> copies;
                go = CloneAsTemplate(prefab, copies);
            } else {
                go = World::Get().CreateTemplate("GameObject");
            }
            // Recorded before any setting is read, so the cleanup below finds the object if a
            // later step throws.
            created.push_back(go);
            if (entry.contains("id")) {
                const auto id = Value<long long>(entry, "id", ctx, 0);
                // emplace does not replace an existing id, so its result reveals a duplicate.
                if (!ctx.objects.emplace(id, go).second) {
                    ctx.field = "id";
                    ctx.Fail("duplicate object id " + std::to_string(id));
                }
            }
            ApplyObjectSettings(*go, entry, ctx);
            CollectComponents(*go, entry, ctx, isInstance, pending);
            if (auto overrides = entry.find("overrides"); overrides != entry.end()) {
                ctx.field = "overrides";
                if (!isInstance) ctx.Fail("only prefab instances take overrides");
                if (!overrides->is_array()) ctx.Fail("expected a list of overrides");
                ctx.field.clear();
                for (const auto& o : *overrides) {
                    if (!o.is_object()) ctx.Fail("every override must be an object");
                    CheckKeys(o, kOverrideKeys, ctx);
                    const auto path = Value<std::string>(o, "path", ctx, "");
                    Transform* part = go->transform().Find(path);
                    if (!part) {
                        ctx.field = "overrides";
                        ctx.Fail("the prefab has no part \"" + path + "\"");
                    }
                    ApplyObjectSettings(part->gameObject(), o, ctx);
                    CollectComponents(part->gameObject(), o, ctx, true, pending);
                }
            }
        }
        // Parents are linked in a second loop because an entry may name a parent listed after it:
        // entry 0 can ask for id 5 even if that object is entry 3.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            ctx.At(entry, i);
            auto parent = entry.find("parent");
            if (parent == entry.end() || parent->is_null()) {
                roots.push_back(created[i]);
                continue;
            }
            ctx.field = "parent";
            if (!parent->is_number_integer()) ctx.Fail("expected the parent's id");
            GameObject& parentObject = ctx.ObjectById(parent->get<long long>(), "");
            // Earlier links are already in place, so longer cycles show up too. If A was put under
            // B, then asking for A as the parent of B finds A to be a child of B and fails.
            if (&parentObject == created[i] || parentObject.transform().IsChildOf(created[i]->transform()))
                ctx.Fail("an object cannot be its own ancestor");
            created[i]->transform().SetParent(&parentObject.transform(), false);
        }
        // Run after linking because references with a path walk the hierarchy, which now has its
        // final shape.
        ReadPendingFields(pending, ctx);
    } catch (...) {
        // Nothing is ever half-applied: drop every object this file made. The roots are picked
        // before any is destroyed, since destroying one also frees the children listed after it.
        std::vector<GameObject*> madeRoots;
        // What counts as a root depends on how far the linking got. After a failure in the first
        // loop, each created object is one; later, linked objects go with their parents.
        for (GameObject* go : created)
            if (!go->transform().parent()) madeRoots.push_back(go);
        for (GameObject* go : madeRoots) World::Get().DestroyImmediate(*go);
        throw;
    }
    return roots;
}

void SceneReader::LoadInto(const std::string& sceneName, Scene& scene) {
    const std::string file = SceneFile(sceneName).string();
    // The parsed document is a temporary that lives until this statement ends, which covers the
    // pointers ReadObjects keeps into it.
    std::vector<GameObject*> roots = ReadObjects(ParseFile(file), file);
    // Waking one root runs hooks that may destroy another. The Ref then tests false and that root
    // is skipped.
    std::vector<Ref<GameObject>> alive(roots.begin(), roots.end());
    for (auto& root : alive)
        if (root) World::Get().Wake(*root, &scene);
}

GameObject* SceneReader::ReadPrefab(const std::string& path) {
    const std::string file = (Assets::Root() / (path + ".prefab.json")).string();
    std::vector<GameObject*> roots = ReadObjects(ParseFile(file), file);
    if (roots.size() != 1) {
        // ReadObjects has already returned, so its own cleanup no longer applies and the roots
        // must be destroyed here. An empty object list also ends up here, reported as 0 found.
        for (GameObject* root : roots) World::Get().DestroyImmediate(*root);
        throw AssetError(file + ": a prefab needs exactly one root object, found " + std::to_string(roots.size()));
    }
    return roots.front();
}

}  // namespace engine
