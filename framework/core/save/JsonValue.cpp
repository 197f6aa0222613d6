/*
 * Implements the ordered map and the kind queries of the JSON value type. JsonMap keeps entries in
 * a vector, which gives the enumeration order, and an index from key to vector position, which
 * gives the lookup. Set, Erase and Clear must change both together, since Find trusts the stored
 * position without checking it.
 */
#include "framework/core/save/JsonValue.h"

#include <type_traits>
#include <utility>

namespace PXCore::Utils {

// Defaulted here because the header defines JsonMap while JsonMember is still incomplete.
JsonMap::JsonMap() = default;
JsonMap::JsonMap(const JsonMap& other) = default;
JsonMap::JsonMap(JsonMap&& other) noexcept = default;
JsonMap& JsonMap::operator=(const JsonMap& other) = default;
JsonMap& JsonMap::operator=(JsonMap&& other) noexcept = default;
JsonMap::~JsonMap() = default;

void JsonMap::Set(std::string_view key, JsonValue value) {
    if (JsonValue* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    // The size before the push is the new entry's position, so the index is filled first. Growing
    // the vector can invalidate pointers from Find.
    m_index.emplace(std::string(key), m_members.size());
    m_members.push_back(JsonMember{std::string(key), std::move(value)});
}

bool JsonMap::Erase(std::string_view key) {
    const auto found = m_index.find(key);
    if (found == m_index.end()) {
        return false;
    }
    const std::size_t position = found->second;
    m_members.erase(m_members.begin() + static_cast<std::ptrdiff_t>(position));
    m_index.erase(found);
    // Entries behind the removed one moved up by one.
    for (std::size_t i = position; i < m_members.size(); ++i) {
        // Erasing a from a, b, c turns position 1 into 0 for b and 2 into 1 for c, so the cost
        // grows with the entries behind the removed one.
        m_index.find(m_members[i].key)->second = i;
    }
    return true;
}

void JsonMap::Clear() {
    m_members.clear();
    m_index.clear();
}

const JsonValue* JsonMap::Find(std::string_view key) const {
    const auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : &m_members[found->second].value;
}

JsonValue* JsonMap::Find(std::string_view key) {
    const auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : &m_members[found->second].value;
}

std::size_t JsonMap::Size() const { return m_members.size(); }
bool JsonMap::Empty() const { return m_members.empty(); }
JsonMap::const_iterator JsonMap::begin() const { return m_members.begin(); }
JsonMap::const_iterator JsonMap::end() const { return m_members.end(); }

bool JsonMap::operator==(const JsonMap& other) const {
    if (Size() != other.Size()) {
        return false;
    }
    // Keys are unique, so equal sizes and a match for each entry here rule out extra keys there.
    // Values must agree in kind too: a 32-bit 5 differs from a 64-bit 5.
    for (const JsonMember& member : m_members) {
        const JsonValue* theirs = other.Find(member.key);
        if (theirs == nullptr || !(*theirs == member.value)) {
            return false;
        }
    }
    return true;
}

bool JsonValue::IsNumber() const { return Is<std::int32_t>() || Is<std::int64_t>() || Is<float>() || Is<double>(); }

double JsonValue::NumberAsDouble() const {
    return std::visit(
        [](const auto& value) -> double {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                          std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return static_cast<double>(value);
            } else {
                // Booleans land here as well, so true gives 0.0.
                return 0.0;
            }
        },
        m_storage);
}

std::string_view JsonValue::KindName() const {
    // Indexed by the variant's alternative, so the order must follow JsonValue::Storage.
    static constexpr std::string_view names[] = {"null",           "boolean", "32-bit integer",
                                                 "64-bit integer", "float",   "double",
                                                 "string",         "list",    "map"};
    return names[m_storage.index()];
}

}  // namespace PXCore::Utils
