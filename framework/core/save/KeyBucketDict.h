#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace PXCore::SaveData {

class BucketBase;

// The table from every value key to the one bucket that owns it.
class KeyBucketDict {
public:
    // Throws std::logic_error naming the key when another (or the same) bucket already owns it:
    // two owners would make every read and write of that key ambiguous.
    void Add(std::string_view key, BucketBase& bucket);
    BucketBase* Find(std::string_view key) const;
    // Drops every key the bucket owns.
    void RemoveBucket(const BucketBase& bucket);
    void Clear();
    std::size_t Size() const { return m_owners.size(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    std::unordered_map<std::string, BucketBase*, KeyHash, std::equal_to<>> m_owners;
};

}  // namespace PXCore::SaveData
