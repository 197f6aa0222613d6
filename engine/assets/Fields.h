/*
 * Connects the C++ types of serialized fields to the code that reads, copies and remaps them. A
 * type's Reflect hands each field's name and address to a Fields visitor; operator() adds the
 * codec for the field's static type, and the derived visitor's Visit decides which codec function
 * to run. One Reflect listing therefore serves loading, cloning and reference remapping alike.
 * Read and Remap choose their branch at compile time and recurse into lists and nested records.
 * Bad input ends in ReadContext::Fail, which throws, so code after a check can rely on what was
 * checked.
 */
#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class Component;

// Resolves what a field's JSON names: objects of the file being read, templates, config assets.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // An object of the file by id, optionally a descendant by '/'-separated path; throws when missing.
    virtual GameObject& ObjectById(long long id, std::string_view path) = 0;
    // Raises an AssetError naming the file, object and field being read.
    [[noreturn]] void Fail(const std::string& problem) const { throw MakeError(problem); }

protected:
    // Builds the error without throwing it. Fail does the throwing, so it can be [[noreturn]]
    // while the derived class supplies the location.
    virtual AssetError MakeError(const std::string& problem) const = 0;
};

// Maps originals to their copies while instantiating, so references inside a copy point into it.
struct RefRemap {
    // Held by reference, so the map must outlive this struct and each visitor that uses it.
    const std::unordered_map<const Object*, Object*>& copies;
    // Returns nullptr for an object outside the copied tree. Remap takes that as a sign to leave
    // the reference alone.
    Object* Find(const Object* original) const {
        auto it = copies.find(original);
        return it == copies.end() ? nullptr : it->second;
    }
};

// What the reader, the copier and the remapper need to know about a field's type.
struct FieldCodec {
    // The three functions take untyped addresses and cast them to the type the codec was made for.
    // A codec may only be used with a field of exactly that type.
    void (*read)(void* value, const nlohmann::json& json, ReadContext& ctx);
    void (*copy)(void* destination, const void* source);
    // Null when the type cannot hold references, so test it before calling.
    void (*remap)(void* value, const RefRemap& remap);
};

// Owns nothing. The value address points into the reflected object, so the entry is usable only
// while that object stays alive and in place.
struct FieldRef {
    const char* name;
    void* value;
    const FieldCodec* codec;
};

template <class T>
const FieldCodec& CodecOf();

// The visitor every reflected type lists its serialized fields to: `f("m_speed", m_speed);`.
class Fields {
public:
    virtual ~Fields() = default;
    template <class T>
    void operator()(const char* name, T& value) {
        Visit(FieldRef{name, &value, &CodecOf<T>()});
    }

protected:
    virtual void Visit(const FieldRef& field) = 0;
};

// Enumerations are written by name in content files. Specialise through ENGINE_ENUM_NAMES.
template <class E>
struct EnumEntry {
    // A view, so the characters must outlive the entry; string literals do.
    std::string_view name;
    E value;
};
// Left undefined on purpose: an enumeration without a specialisation does not satisfy NamedEnum,
// and Read then takes it as a plain integer.
template <class E>
struct EnumNames;

// Components have a Reflect too but are excluded, so a component cannot be embedded by value as a
// field. Fields point at one through Ref instead.
template <class T>
concept Reflected = requires(T& t, Fields& f) {
    t.Reflect(f);
}
&&!std::is_base_of_v<Component, T>;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
    EnumNames<T>::entries();
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsSharedAsset : std::false_type {};
// Matches pointers to const only. A shared_ptr to a mutable type falls through to the
// static_assert in Read.
template <class T>
struct IsSharedAsset<std::shared_ptr<const T>> : std::true_type {};

namespace detail {

std::string JsonKind(const nlohmann::json& json);
float ReadFloat(const nlohmann::json& json, ReadContext& ctx);
void ReadFloats(const nlohmann::json& json, ReadContext& ctx, std::span<float> out, std::size_t minimum);
GameObject* ResolveObjectRef(const nlohmann::json& json, ReadContext& ctx);
// `{"object": id}` takes the first component of the wanted type on that object; `{"component": id,
// "type": "Name"}` the first one registered under that name. A string is a template path.
Component* ResolveComponentRef(const nlohmann::json& json, ReadContext& ctx, bool (*isWanted)(const Component*));
void ReadRecord(void* record, const nlohmann::json& json, ReadContext& ctx,
                void (*reflect)(void* record, Fields& fields));
void RemapRecord(void* record, const RefRemap& remap, void (*reflect)(void* record, Fields& fields));
std::shared_ptr<const void> LoadAssetErased(const std::string& path, const std::type_info& type);
// An asset a field names; one that cannot be loaded fails where it is named, so the line gives the
// file, object and field that name it as well as what is wrong with the asset.
std::shared_ptr<const void> LoadReferencedAsset(const std::string& path, const std::type_info& type, ReadContext& ctx);

// Wraps a typed Reflect in a plain function pointer, so ReadRecord and RemapRecord need not be
// templates.
template <class T>
void ReflectErased(void* record, Fields& f) {
    static_cast<T*>(record)->Reflect(f);
}

// The order of the branches matters: bool is also an integral type and must be caught first, and
// named enumerations must come before the general enumeration case.
template <class T>
void Read(T& value, const nlohmann::json& json, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) ctx.Fail("expected true or false, found " + JsonKind(json));
        value = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.is_number_integer()) ctx.Fail("expected an integer, found " + JsonKind(json));
        // Unsigned values are compared as unsigned, so those above the int64 maximum are not
        // wrapped. For a uint8_t field, 300 takes this path and fails because 300 > 255, while -1
        // takes the other one and fails because -1 < 0.
        if (json.is_number_unsigned()) {
            const auto v = json.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) ctx.Fail("integer out of range");
            value = static_cast<T>(v);
        } else {
            const auto v = json.get<std::int64_t>();
            // The v > 0 test guards the cast that follows it. Without it, -5 for an int field
            // would turn into a huge unsigned number and be refused as too large.
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                ctx.Fail("integer out of range");
            value = static_cast<T>(v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(ReadFloat(json, ctx));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) ctx.Fail("expected a string, found " + JsonKind(json));
        value = json.get<std::string>();
    } else if constexpr (NamedEnum<T>) {
        if (json.is_string()) {
            const auto name = json.get<std::string>();
            for (const auto& entry : EnumNames<T>::entries()) {
                if (entry.name == name) {
                    value = entry.value;
                    return;
                }
            }
            ctx.Fail("unknown value \"" + name + "\"");
        }
        if (!json.is_number_integer()) ctx.Fail("expected an enumeration name, found " + JsonKind(json));
        // A number is taken only where it is one of the named values.
        const long long number = json.get<long long>();
        // Comparing with the listed values, rather than casting, keeps a number without a name
        // from entering the field.
        for (const auto& entry : EnumNames<T>::entries()) {
            if (static_cast<long long>(entry.value) == number) {
                value = entry.value;
                return;
            }
        }
        ctx.Fail("no value numbered " + std::to_string(number));
    } else if constexpr (std::is_enum_v<T>) {
        if (!json.is_number_integer()) ctx.Fail("expected an integer, found " + JsonKind(json));
        value = static_cast<T>(json.get<long long>());
    } else if constexpr (std::is_same_v<T, Vector2>) {
        std::array<float, 2> v{};
        ReadFloats(json, ctx, v, 2);
        value = Vector2(v[0], v[1]);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        std::array<float, 3> v{};
        ReadFloats(json, ctx, v, 3);
        value = Vector3(v[0], v[1], v[2]);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        // Euler degrees [x, y, z], or the four components [x, y, z, w].
        std::array<float, 4> v{0, 0, 0, 1};
        // The length of the list selects the meaning: [0, 90, 0] is read as angles, [0, 0, 0, 1]
        // as components. Components are normalised, so [0, 0, 0, 2] gives the same rotation as [0,
        // 0, 0, 1].
        if (json.is_array() && json.size() == 4) {
            ReadFloats(json, ctx, v, 4);
            value = Quaternion(v[0], v[1], v[2], v[3]).normalized();
        } else {
            ReadFloats(json, ctx, std::span<float>(v.data(), 3), 3);
            value = Quaternion::Euler(v[0], v[1], v[2]);
        }
    } else if constexpr (std::is_same_v<T, Color>) {
        if (json.is_string()) {
            const auto parsed = Color::TryFromHex(json.get<std::string>());
            if (!parsed) ctx.Fail("not a colour: \"" + json.get<std::string>() + "\" (use #RRGGBB or #RRGGBBAA)");
            value = *parsed;
            return;
        }
        // The fourth slot starts at 1 and only three numbers are required, so a colour given as
        // [r, g, b] gets an alpha of 1.
        std::array<float, 4> v{0, 0, 0, 1};
        ReadFloats(json, ctx, v, 3);
        value = Color(v[0], v[1], v[2], v[3]);
    } else if constexpr (std::is_same_v<T, Rect>) {
        std::array<float, 4> v{};
        ReadFloats(json, ctx, v, 4);
        value = Rect(v[0], v[1], v[2], v[3]);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) ctx.Fail("expected a list, found " + JsonKind(json));
        // Elements are read into a separate list that is moved in at the end. If one element
        // fails, the field keeps its old contents; on success the new list replaces the old one
        // entirely instead of merging with it.
        T list;
        list.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) Read(list[i], json[i], ctx);
        value = std::move(list);
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.Get())>;
        if (json.is_null()) {
            value.Reset();
        } else if constexpr (std::is_same_v<Target, GameObject>) {
            value.Reset(ResolveObjectRef(json, ctx));
        } else {
            // The lambda captures nothing, so it converts to the plain function pointer the
            // resolver takes, and still carries the wanted type with it.
            Component* found = ResolveComponentRef(json, ctx, [](const Component* c) {
                return dynamic_cast<const Target*>(c) != nullptr;
            });
            value.Reset(dynamic_cast<Target*>(found));
        }
    } else if constexpr (IsSharedAsset<T>::value) {
        using Asset = typename T::element_type;
        if (json.is_null()) {
            value.reset();
            return;
        }
        if (!json.is_string()) ctx.Fail("expected an asset path, found " + JsonKind(json));
        // The loader returns an untyped pointer. The cast back is valid because the type passed to
        // the loader is the same one the field points to.
        value = std::static_pointer_cast<Asset>(
            LoadReferencedAsset(json.get<std::string>(), typeid(std::remove_const_t<Asset>), ctx));
    } else if constexpr (Reflected<T>) {
        ReadRecord(&value, json, ctx, &ReflectErased<T>);
    } else {
        // The condition depends on T, so the assertion fires only when a type actually reaches
        // this branch.
        static_assert(sizeof(T) == 0, "this type cannot be a serialized field");
    }
}

template <class T>
void Remap(T& value, const RefRemap& remap) {
    if constexpr (IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.Get())>;
        // Null references stay null, and references to objects outside the copied tree keep their
        // target.
        if (Target* original = value.Get()) {
            if (Object* copy = remap.Find(original)) value.Reset(dynamic_cast<Target*>(copy));
        }
    } else if constexpr (IsVector<T>::value) {
        for (auto& element : value) Remap(element, remap);
    } else if constexpr (Reflected<T>) {
        RemapRecord(&value, remap, &ReflectErased<T>);
    }
}

// Decides whether a codec gets a remap function. Reflected types count as holding references
// without their fields being examined; lists are judged by their element type, so a list of lists
// of Ref gives true and a list of float gives false.
template <class T>
constexpr bool HoldsRefs() {
    if constexpr (IsRef<T>::value || Reflected<T>) return true;
    else if constexpr (IsVector<T>::value) return HoldsRefs<typename T::value_type>();
    else return false;
}

}  // namespace detail

template <class T>
const FieldCodec& CodecOf() {
    // One static codec exists per type, so the pointer kept in a FieldRef stays valid. Copying is
    // plain assignment: copied references still aim at the original until remap runs, and shared
    // assets stay shared. The unary plus turns the lambda into a function pointer, which the
    // conditional needs in order to pair it with nullptr.
    static const FieldCodec codec{
        [](void* v, const nlohmann::json& j, ReadContext& ctx) { detail::Read(*static_cast<T*>(v), j, ctx); },
        [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); },
        detail::HoldsRefs<T>() ? +[](void* v, const RefRemap& r) { detail::Remap(*static_cast<T*>(v), r); } : nullptr,
    };
    return codec;
}

}  // namespace engine

// Names an enumeration's values for content files, at global scope:
// ENGINE_ENUM_NAMES(Door::State, {"LOCKED", Door::State::LOCKED}, {"OPEN", Door::State::OPEN})
#define ENGINE_ENUM_NAMES(E, ...)                                       \
    template <>                                                         \
    struct engine::EnumNames<E> {                                       \
        static std::span<const engine::EnumEntry<E>> entries() {        \
            static const engine::EnumEntry<E> values[] = {__VA_ARGS__}; \
            return values;                                              \
        }                                                               \
    }
