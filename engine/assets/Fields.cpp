/*
 * Turns JSON into the fields of reflected records and resolves the references found there to
 * objects, components and assets. ReadRecord hands a RecordReader to the type's reflector, which
 * visits each field and lets the field's codec do the conversion; RemapRecord walks the same
 * fields with a RecordRemapper to rewrite references. Problems go through the ReadContext, which
 * knows what is being read and adds that to the message.
 */
#include "engine/assets/Fields.h"

#include <set>

#include "engine/assets/Resources.h"
#include "engine/scene/Component.h"

namespace engine::detail {

std::string JsonKind(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

// Integers pass too: 3 is read as 3.0f.
float ReadFloat(const nlohmann::json& json, ReadContext& ctx) {
    if (!json.is_number()) ctx.Fail("expected a number, found " + JsonKind(json));
    return json.get<float>();
}

// Accepts from `minimum` to out.size() numbers and leaves the slots past the end of the list
// untouched, so the caller's defaults survive there. With four slots and a minimum of 3, a list of
// three sets out[0] to out[2] and keeps out[3]; a list of five fails with "expected a list of 3 to
// 4 numbers, found a list of 5".
void ReadFloats(const nlohmann::json& json, ReadContext& ctx, std::span<float> out, std::size_t minimum) {
    if (!json.is_array() || json.size() < minimum || json.size() > out.size()) {
        ctx.Fail("expected a list of " + std::to_string(minimum) +
                 (minimum == out.size() ? "" : " to " + std::to_string(out.size())) + " numbers, found " +
                 JsonKind(json) + (json.is_array() ? " of " + std::to_string(json.size()) : ""));
    }
    for (std::size_t i = 0; i < json.size(); ++i) out[i] = ReadFloat(json[i], ctx);
}

GameObject* ResolveObjectRef(const nlohmann::json& json, ReadContext& ctx) {
    // A plain string is a template path and is loaded through Resources; only the object form asks
    // the context for an id.
    if (json.is_string()) return &Resources::LoadOrThrow(json.get<std::string>());
    if (!json.is_object() || !json.contains("object") || !json["object"].is_number_integer())
        ctx.Fail("expected a reference {\"object\": id} or a template path, found " + JsonKind(json));
    std::string path;
    if (json.contains("path")) {
        if (!json["path"].is_string()) ctx.Fail("reference path must be a string");
        path = json["path"].get<std::string>();
    }
    return &ctx.ObjectById(json["object"].get<long long>(), path);
}

// `isWanted` is the type test for the field's C++ type, and an optional "type" name narrows the
// choice further. The first component in the object's list that passes both is taken.
Component* ResolveComponentRef(const nlohmann::json& json, ReadContext& ctx, bool (*isWanted)(const Component*)) {
    GameObject* object = nullptr;
    std::string typeName;
    if (json.is_object() && json.contains("component")) {
        if (!json["component"].is_number_integer()) ctx.Fail("\"component\" must be an object id");
        if (json.contains("type")) {
            if (!json["type"].is_string()) ctx.Fail("\"type\" must be a component type name");
            typeName = json["type"].get<std::string>();
        }
        std::string path = json.contains("path") && json["path"].is_string() ? json["path"].get<std::string>() : "";
        object = &ctx.ObjectById(json["component"].get<long long>(), path);
    } else {
        // Without a "component" key, an ordinary object reference or template path also works, and
        // the component is then looked up on that object.
        object = ResolveObjectRef(json, ctx);
    }
    for (const auto& c : object->components()) {
        if (!isWanted(c.get())) continue;
        if (!typeName.empty() && c->typeName() != typeName) continue;
        return c.get();
    }
    ctx.Fail("object '" + object->name() + "' has no component of the referenced type" +
             (typeName.empty() ? std::string() : " \"" + typeName + "\""));
}

namespace {

class RecordReader : public Fields {
public:
    RecordReader(const nlohmann::json& json, ReadContext& ctx) : m_json(json), m_ctx(ctx) {}
    std::set<std::string, std::less<>> seen;

protected:
    void Visit(const FieldRef& field) override {
        // Noted before the lookup, so that `seen` holds the fields the type has, not those the
        // JSON gave. A field missing from the JSON keeps the value it had.
        seen.insert(field.name);
        auto it = m_json.find(field.name);
        if (it != m_json.end()) field.codec->read(field.value, *it, m_ctx);
    }

private:
    const nlohmann::json& m_json;
    ReadContext& m_ctx;
};

class RecordRemapper : public Fields {
public:
    explicit RecordRemapper(const RefRemap& remap) : m_remap(remap) {}

protected:
    void Visit(const FieldRef& field) override {
        // Codecs without a remap function are skipped and their fields stay as they are.
        if (field.codec->remap) field.codec->remap(field.value, m_remap);
    }

private:
    const RefRemap& m_remap;
};

}  // namespace

void ReadRecord(void* record, const nlohmann::json& json, ReadContext& ctx, void (*reflect)(void*, Fields&)) {
    if (!json.is_object()) ctx.Fail("expected an object, found " + JsonKind(json));
    RecordReader reader(json, ctx);
    reflect(record, reader);
    // Has to follow the reflect call, since `seen` is complete only then. A misspelt key such as
    // "sped" for "speed" is thus an error instead of a silently kept default. The record has
    // already been filled by the time this fails.
    for (const auto& [key, value] : json.items()) {
        if (!reader.seen.contains(key)) ctx.Fail("unknown field \"" + key + "\"");
    }
}

std::shared_ptr<const void> LoadReferencedAsset(const std::string& path, const std::type_info& type, ReadContext& ctx) {
    try {
        return LoadAssetErased(path, type);
    } catch (const AssetError& error) {
        // Failing again through the context puts the referring file in front of the inner message:
        // if a.asset.json refers to b.asset.json, the text reads "a.asset.json: b.asset.json: ..."
        // and shows both ends.
        ctx.Fail(error.what());
    }
}

void RemapRecord(void* record, const RefRemap& remap, void (*reflect)(void*, Fields&)) {
    RecordRemapper remapper(remap);
    reflect(record, remapper);
}

}  // namespace engine::detail
