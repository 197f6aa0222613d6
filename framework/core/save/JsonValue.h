#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace PXCore::Utils {

class JsonValue;
struct JsonMember;

using JsonList = std::vector<JsonValue>;

// A string-keyed map that enumerates its entries in insertion order, so that the same sequence of
// writes always produces the same JSON text. Replacing a value keeps the entry where it was.
class JsonMap {
public:
    using const_iterator = std::vector<JsonMember>::const_iterator;

    JsonMap();
    JsonMap(const JsonMap& other);
    JsonMap(JsonMap&& other) noexcept;
    JsonMap& operator=(const JsonMap& other);
    JsonMap& operator=(JsonMap&& other) noexcept;
    ~JsonMap();

    // Adds the entry, or replaces the value of an existing one in place.
    void Set(std::string_view key, JsonValue value);
    // True when an entry was removed.
    bool Erase(std::string_view key);
    void Clear();

    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    std::size_t Size() const;
    bool Empty() const;
    const_iterator begin() const;
    const_iterator end() const;

    // Map equality: the same keys holding equal values, whatever the order.
    bool operator==(const JsonMap& other) const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    std::vector<JsonMember> m_members;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> m_index;
};

// One JSON value. The numeric kinds stay apart because the save store's reads depend on them:
// a 32-bit integer, a 64-bit integer, a single- and a double-precision float.
class JsonValue {
public:
    using Storage =
        std::variant<std::nullptr_t, bool, std::int32_t, std::int64_t, float, double, std::string, JsonList, JsonMap>;

    JsonValue() : m_storage(nullptr) {}
    JsonValue(std::nullptr_t) : m_storage(nullptr) {}
    JsonValue(bool value) : m_storage(value) {}
    JsonValue(std::int32_t value) : m_storage(value) {}
    JsonValue(std::int64_t value) : m_storage(value) {}
    JsonValue(float value) : m_storage(value) {}
    JsonValue(double value) : m_storage(value) {}
    JsonValue(std::string value) : m_storage(std::move(value)) {}
    JsonValue(std::string_view value) : m_storage(std::string(value)) {}
    JsonValue(const char* value) : m_storage(std::string(value)) {}
    JsonValue(JsonList value) : m_storage(std::move(value)) {}
    JsonValue(JsonMap value) : m_storage(std::move(value)) {}

    template <typename T>
    bool Is() const {
        return std::holds_alternative<T>(m_storage);
    }
    template <typename T>
    const T* As() const {
        return std::get_if<T>(&m_storage);
    }
    template <typename T>
    T* As() {
        return std::get_if<T>(&m_storage);
    }

    bool IsNull() const { return Is<std::nullptr_t>(); }
    // Any of the four numeric kinds.
    bool IsNumber() const;
    // The numeric value widened to double; only meaningful when IsNumber().
    double NumberAsDouble() const;

    // "null", "boolean", "32-bit integer", ... for messages.
    std::string_view KindName() const;

    const Storage& storage() const { return m_storage; }

    bool operator==(const JsonValue& other) const { return m_storage == other.m_storage; }

private:
    Storage m_storage;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

}  // namespace PXCore::Utils
