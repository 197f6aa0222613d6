/*
 * Turns a server's JSON text into a typed record. CreateFromJSON makes the object, then
 * FillFromJSON parses the text and passes a reader to the record's own Reflect, which offers its
 * fields one by one to be looked up by name. Bad text and field errors both leave as
 * ServerDataError.
 */
#include "game/net/ServerData.h"

#include <unordered_set>

#include <nlohmann/json.hpp>

namespace {

// Server answers hold plain values only: nothing in them names scene objects.
class AnswerContext : public engine::ReadContext {
public:
    std::string field;

    engine::GameObject& ObjectById(long long, std::string_view) override {
        Fail("server data cannot refer to scene objects");
    }

protected:
    engine::AssetError MakeError(const std::string& problem) const override {
        return engine::AssetError("server answer, field \"" + field + "\": " + problem);
    }
};

// Reads the fields that the JSON object has a key for and leaves the others alone.
class MatchingKeyReader : public engine::Fields {
public:
    explicit MatchingKeyReader(const nlohmann::json& json) : m_json(json) {}

protected:
    void Visit(const engine::FieldRef& field) override {
        const auto found = m_json.find(field.name);
        if (found == m_json.end()) return;
        // Set before the read, because MakeError puts this name in the message if the codec fails.
        m_context.field = field.name;
        field.codec->read(field.value, *found, m_context);
    }

private:
    // Held by reference, so the parsed JSON must outlive the reader.
    const nlohmann::json& m_json;
    AnswerContext m_context;
};

}  // namespace

std::shared_ptr<ServerData> ServerData::CreateFromJSON(const std::string& jsonString) const {
    auto record = std::make_shared<ServerData>();
    FillFromJSON(*record, jsonString);
    return record;
}

void ServerData::FillFromJSON(ServerData& record, std::string_view jsonString) {
    // With exceptions turned off by the last argument, malformed text gives a discarded value,
    // which the next line tests.
    const nlohmann::json json = nlohmann::json::parse(jsonString, nullptr, false);
    if (json.is_discarded()) throw ServerDataError("server answer is not JSON");
    if (!json.is_object()) throw ServerDataError("server answer is not a JSON object");
    MatchingKeyReader reader(json);
    try {
        record.Reflect(reader);
    } catch (const engine::AssetError& error) {
        throw ServerDataError(error.what());
    }
}
