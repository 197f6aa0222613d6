#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/RecordSerializer.h"
#include "engine/core/Log.h"
#include "framework/core/save/BucketBase.h"
#include "framework/core/save/KeyBucketDict.h"
#include "framework/core/save/SaveDataInterface.h"
#include "framework/core/save/SaveRecords.h"

namespace PXCore::SaveData {

// The save store: every persistent value, grouped in buckets kept in the preferences store.
// Callers name a value by its key (plus an optional sub-key appended to it, empty for none); the
// key table says which bucket owns it. Reads and writes touch memory only; Save() writes every
// dirty bucket and flushes the preferences store.
class SaveDataManager {
public:
    SaveDataManager() = default;
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;
    virtual ~SaveDataManager() = default;

    // Creates the framework's buckets and the project's (from del, which may be null), builds the
    // key table and loads every bucket. Throws std::logic_error naming a key two buckets register.
    void Initialise(SaveDataInterface* del);

    virtual bool WantsServerTransfer() const;
    virtual void CreateBuckets();
    virtual void TransferAnyDataBetweenBuckets();

    // Reads give the default when no bucket owns the key. A present value of another kind than
    // the read's throws std::logic_error naming the key; GetFloat takes any numeric kind, GetInt a
    // 64-bit integer within the 32-bit range.
    std::int32_t GetInt(std::string_view key, std::string_view subKey, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, std::string_view subKey, float defaultValue = 0.0f) const;
    bool GetBool(std::string_view key, std::string_view subKey, bool defaultValue = false) const;
    // Kept as decimal text; text that does not parse reads as 0, a value of another kind as the
    // default.
    std::int64_t GetLong(std::string_view key, std::string_view subKey, std::int64_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view subKey, std::string_view defaultValue) const;

    // Writes throw std::out_of_range naming the key when no bucket owns it, and store nothing.
    void SetInt(std::string_view key, std::string_view subKey, std::int32_t value);
    // Throws std::invalid_argument for a NaN or an infinity, which JSON cannot hold.
    void SetFloat(std::string_view key, std::string_view subKey, float value);
    void SetBool(std::string_view key, std::string_view subKey, bool value);
    void SetLong(std::string_view key, std::string_view subKey, std::int64_t value);
    void SetString(std::string_view key, std::string_view subKey, std::string_view value);
    void SetValue(std::string_view key, std::string_view subKey, Utils::JsonValue value);

    // An empty list when nothing is stored or the text cannot be read (which is logged).
    template <engine::RecordElement T>
    std::vector<T> GetList(std::string_view key, std::string_view subKey) const;
    // Failures are logged and store nothing.
    template <engine::RecordElement T>
    void SetList(std::string_view key, std::string_view subKey, const std::vector<T>& list);
    template <engine::RecordElement K, engine::RecordElement V>
    std::map<K, V> GetDictionary(std::string_view key, std::string_view subKey) const;
    template <engine::RecordElement K, engine::RecordElement V>
    void SetDictionary(std::string_view key, std::string_view subKey, const std::map<K, V>& dictionary);

    // SaveToDisk, then flushes the preferences store; false when the flush failed, after telling
    // the save-failed listener why.
    bool Save();
    // Told the reason ("No space left on device") each time Save() cannot write the device.
    using SaveFailedListener = std::function<void(const std::string& reason)>;
    void SetSaveFailedListener(SaveFailedListener listener) { m_saveFailed = std::move(listener); }
    void SaveToDisk();
    // Saves when the application pauses, not when it resumes.
    void DoOnApplicationPause(bool pause);
    // Saves without telling the listener: nobody is left to see it.
    void DoOnApplicationQuit();
    // Throws std::out_of_range naming the key when no bucket owns it.
    void DeleteKey(std::string_view key, std::string_view subKey);
    // Empties every bucket and removes its preferences entry.
    void DeleteAll();

    BucketBase* GetBucketForKey(std::string_view paramKey) const;
    // The bucket registered under a bucket key, or null.
    BucketBase* GetBucketByStorageKey(std::string_view bucketKey) const;
    const std::vector<std::unique_ptr<BucketBase>>& GetBuckets() const { return m_buckets; }

    // Adds the bucket unless one with its key is registered; then it replaces that one only when
    // allowReplaceBucket is set, and is dropped otherwise. Once the key table is built, the
    // bucket's keys join it (a replaced bucket's keys leave it first).
    void AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket = false);
    std::string CutLegacyKey(std::string_view fullKey);
    void RemoveAnyOldKeys();
    void LoadFromDisk();

private:
    static std::string StoredKey(std::string_view key, std::string_view subKey);
    // One line for a stored list or dictionary that reads as empty because it cannot be read.
    static void WarnUnreadable(std::string_view what, std::string_view key, std::string_view subKey,
                               std::string_view why);
    BucketBase& OwnerForChange(std::string_view key) const;
    void BuildKeyTable();

    SaveDataInterface* m_delegate = nullptr;
    KeyBucketDict m_keyBucketDict;
    std::unordered_map<std::string, BucketBase*> m_storageKeyBucketDict;
    std::vector<std::unique_ptr<BucketBase>> m_buckets;
    bool m_keyTableBuilt = false;
    SaveFailedListener m_saveFailed;
};

template <engine::RecordElement T>
std::vector<T> SaveDataManager::GetList(std::string_view key, std::string_view subKey) const {
    try {
        const std::string text = GetString(key, subKey, "");
        if (text.empty()) {
            return {};
        }
        if (auto record = engine::RecordSerializer::FromJson<ListSaveHolder<T>>(text)) {
            return std::move(record->savedList);
        }
        WarnUnreadable("list", key, subKey, "the text is not a list record of that element kind");
    } catch (const std::exception& error) {
        // A value of another kind under the key reads as an empty list like any unreadable one.
        WarnUnreadable("list", key, subKey, error.what());
    }
    return {};
}

template <engine::RecordElement T>
void SaveDataManager::SetList(std::string_view key, std::string_view subKey, const std::vector<T>& list) {
    try {
        SetString(key, subKey, engine::RecordSerializer::ToJson(ListSaveHolder<T>{list}));
    } catch (const std::exception& error) {
        engine::Log::Warning("Save store: list \"" + StoredKey(key, subKey) + "\" not stored: " + error.what());
    }
}

template <engine::RecordElement K, engine::RecordElement V>
std::map<K, V> SaveDataManager::GetDictionary(std::string_view key, std::string_view subKey) const {
    try {
        const std::string text = GetString(key, subKey, "");
        if (text.empty()) {
            return {};
        }
        const auto record = engine::RecordSerializer::FromJson<TemplateDictionary<K, V>>(text);
        if (!record || record->value.size() < record->key.size()) {
            WarnUnreadable("dictionary", key, subKey, "the text is not a dictionary record of those kinds");
            return {};
        }
        std::map<K, V> dictionary;
        for (std::size_t i = 0; i < record->key.size(); ++i) {
            if (!dictionary.emplace(record->key[i], record->value[i]).second) {
                // A key twice: the record was not written by SetDictionary.
                WarnUnreadable("dictionary", key, subKey, "a key appears twice");
                return {};
            }
        }
        return dictionary;
    } catch (const std::exception& error) {
        WarnUnreadable("dictionary", key, subKey, error.what());
        return {};
    }
}

template <engine::RecordElement K, engine::RecordElement V>
void SaveDataManager::SetDictionary(std::string_view key, std::string_view subKey, const std::map<K, V>& dictionary) {
    try {
        TemplateDictionary<K, V> record;
        record.key.reserve(dictionary.size());
        record.value.reserve(dictionary.size());
        for (const auto& [entryKey, entryValue] : dictionary) {
            record.key.push_back(entryKey);
            record.value.push_back(entryValue);
        }
        SetString(key, subKey, engine::RecordSerializer::ToJson(record));
    } catch (const std::exception& error) {
        engine::Log::Warning("Save store: dictionary \"" + StoredKey(key, subKey) + "\" not stored: " + error.what());
    }
}

}  // namespace PXCore::SaveData
