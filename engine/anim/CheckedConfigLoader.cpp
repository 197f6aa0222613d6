/*
 * Parses a JSON config asset, checks that its "type" is the wanted one and fills a record owned by
 * the caller from the other fields. A ConfigFileContext goes along with the read, so a problem met
 * deep inside a field is still reported against this file.
 */
#include "engine/anim/CheckedConfigLoader.h"

#include "engine/assets/SceneReader.h"

namespace engine {

namespace {

class ConfigFileContext : public ReadContext {
public:
    explicit ConfigFileContext(std::string file) : m_file(std::move(file)) {}
    GameObject& ObjectById(long long id, std::string_view) override {
        Fail("config assets cannot reference scene objects (object " + std::to_string(id) + ")");
    }

protected:
    AssetError MakeError(const std::string& problem) const override { return AssetError(m_file, "", "", problem); }

private:
    std::string m_file;
};

}  // namespace

std::string ReadConfigFile(const std::string& path, const std::string& typeName, void* record,
                           Assets::Reflector reflect) {
    const std::string file = (Assets::Root() / (path + ".asset.json")).string();
    const nlohmann::json document = SceneReader::ParseFile(file);
    ConfigFileContext ctx(file);
    if (!document.is_object()) ctx.Fail("expected a JSON object");
    const auto type = document.find("type");
    if (type == document.end() || !type->is_string()) ctx.Fail("missing \"type\"");
    if (type->get<std::string>() != typeName)
        ctx.Fail("is a \"" + type->get<std::string>() + "\", expected a \"" + typeName + "\"");
    // The "type" key has to go before the read, because ReadRecord rejects a key that the
    // reflector never visits. The work is done on a copy since `document` is const.
    nlohmann::json fields = document;
    fields.erase("type");
    detail::ReadRecord(record, fields, ctx, reflect);
    return file;
}

}  // namespace engine
