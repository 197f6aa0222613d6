/*
 * Keeps the tables of asset types and loaders, and a cache of what has been loaded. A load looks
 * in the cache first, then tries a loader registered for the C++ type, then the generic JSON
 * route, which makes an object, fills it by reflection and runs its optional check.
 * CheckConfigAsset starts from the file instead: it reads the "type" name and picks the matching
 * registration. All of it shares one State, which registrations fill before the first load needs
 * them.
 */
#include "engine/assets/Assets.h"

#include <map>
#include <unordered_map>

#include "engine/assets/AssetError.h"
#include "engine/assets/SceneReader.h"

namespace engine {

namespace {

struct JsonType {
    const std::type_info* typeInfo;
    std::string name;
    Assets::JsonFactory factory;
    Assets::Reflector reflect;
    // May be empty; it is tested before the call.
    Assets::Checker check;
};

struct State {
    std::filesystem::path root = "assets";
    std::unordered_map<std::type_index, JsonType> jsonTypes;
    std::unordered_map<std::type_index, Assets::Loader> loaders;
    // The C++ type is part of the key, so one path asked for as two types gives two separate
    // entries.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    std::map<std::string, std::function<void(const std::string&)>> customTypes;
};

// Built on first use, because registrations run from static initializers in other source files,
// whose order relative to this one is not fixed.
State& S() {
    static State state;
    return state;
}

// Config assets hold no object references; anything that asks for one is a content mistake.
class AssetFileContext : public ReadContext {
public:
    explicit AssetFileContext(std::string file) : m_file(std::move(file)) {}
    GameObject& ObjectById(long long id, std::string_view) override {
        Fail("config assets cannot reference scene objects (object " + std::to_string(id) + ")");
    }

protected:
    AssetError MakeError(const std::string& problem) const override { return AssetError(m_file, "", "", problem); }

private:
    std::string m_file;
};

}  // namespace

void Assets::SetRoot(std::filesystem::path root) {
    S().root = std::move(root);
    // Cached assets were read under the old root, so they are dropped. Holders of a shared pointer
    // keep theirs alive.
    S().cache.clear();
}

const std::filesystem::path& Assets::Root() { return S().root; }

void Assets::AddJsonType(const std::type_info& type, std::string name, JsonFactory factory, Reflector reflect,
                         Checker check) {
    S().jsonTypes[std::type_index(type)] = JsonType{&type, std::move(name), factory, reflect, check};
}

void Assets::AddLoader(std::type_index type, Loader loader) { S().loaders[type] = std::move(loader); }

void Assets::CheckConfigAsset(const std::string& path) {
    const std::string file = (S().root / (path + ".asset.json")).string();
    const nlohmann::json document = SceneReader::ParseFile(file);
    AssetFileContext ctx(file);
    // A document that is not an object has no fields to search; using end() sends it to the same
    // "missing type" error.
    const auto typeField = document.is_object() ? document.find("type") : document.end();
    if (typeField == document.end() || !typeField->is_string()) ctx.Fail("missing \"type\"");
    // The table is keyed by C++ type, so finding a name takes a walk. The match goes through the
    // normal load, which also runs its check and leaves the asset in the cache.
    for (const auto& [type, info] : S().jsonTypes) {
        if (info.name == typeField->get<std::string>()) {
            detail::LoadAssetErased(path, *info.typeInfo);
            return;
        }
    }
    // Reached only when no JSON type has the name, so a JSON type wins over a custom one of the
    // same name.
    if (auto custom = S().customTypes.find(typeField->get<std::string>()); custom != S().customTypes.end()) {
        custom->second(path);
        return;
    }
    ctx.Fail("unknown asset type \"" + typeField->get<std::string>() + "\"");
}

bool Assets::RegisterCustomType(std::string typeName, std::function<void(const std::string& path)> check) {
    S().customTypes[std::move(typeName)] = std::move(check);
    return true;
}

void Assets::ClearCache() { S().cache.clear(); }

namespace detail {

std::shared_ptr<const void> LoadAssetErased(const std::string& path, const std::type_info& typeInfo) {
    State& s = S();
    const std::type_index type(typeInfo);
    const auto key = std::make_pair(type, path);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;

    std::shared_ptr<const void> asset;
    // A loader comes before the JSON route. RegisterCheckedConfig registers both for one type: its
    // loader does the work here, while the JSON entry lets CheckConfigAsset find the type by name.
    if (auto loader = s.loaders.find(type); loader != s.loaders.end()) {
        asset = loader->second(path);
    } else if (auto json = s.jsonTypes.find(type); json != s.jsonTypes.end()) {
        const std::string file = (s.root / (path + ".asset.json")).string();
        const nlohmann::json document = SceneReader::ParseFile(file);
        AssetFileContext ctx(file);
        if (!document.is_object()) ctx.Fail("expected a JSON object");
        auto typeField = document.find("type");
        if (typeField == document.end() || !typeField->is_string()) ctx.Fail("missing \"type\"");
        if (typeField->get<std::string>() != json->second.name)
            ctx.Fail("is a \"" + typeField->get<std::string>() + "\", expected a \"" + json->second.name + "\"");
        nlohmann::json fields = document;
        fields.erase("type");
        std::shared_ptr<void> made = json->second.factory();
        ReadRecord(made.get(), fields, ctx, json->second.reflect);
        // Runs while the object is still mutable and before it is cached. If it throws, nothing is
        // stored and the next load reads the file again.
        if (json->second.check) json->second.check(made.get(), file);
        asset = std::move(made);
    } else {
        throw AssetError("asset \"" + path + "\": its type has no loader (" + typeInfo.name() + ")");
    }
    s.cache[key] = asset;
    return asset;
}

}  // namespace detail

}  // namespace engine
