/*
 * Maps value keys to the buckets that own them through plain pointers, so a bucket's entries must
 * be removed before the bucket is destroyed.
 */
#include "framework/core/save/KeyBucketDict.h"

#include <stdexcept>

#include "framework/core/save/BucketBase.h"

namespace PXCore::SaveData {

void KeyBucketDict::Add(std::string_view key, BucketBase& bucket) {
    // When the key is taken, try_emplace leaves the first owner in place, so the message can name
    // both buckets and the table is unchanged after the throw.
    const auto [position, added] = m_owners.try_emplace(std::string(key), &bucket);
    if (!added) {
        throw std::logic_error("save store: the key \"" + std::string(key) + "\" is registered by bucket \"" +
                               position->second->GetBucketKey() + "\" and again by bucket \"" + bucket.GetBucketKey() +
                               "\"");
    }
}

BucketBase* KeyBucketDict::Find(std::string_view key) const {
    const auto found = m_owners.find(key);
    return found == m_owners.end() ? nullptr : found->second;
}

void KeyBucketDict::RemoveBucket(const BucketBase& bucket) {
    std::erase_if(m_owners, [&](const auto& entry) { return entry.second == &bucket; });
}

void KeyBucketDict::Clear() { m_owners.clear(); }

}  // namespace PXCore::SaveData
