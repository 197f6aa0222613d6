#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "framework/core/save/JsonValue.h"
#include "framework/core/save/KeyBucketDict.h"

namespace PXCore::SaveData {

// A group of saved values kept as one preferences entry under the bucket's key: a JSON envelope
// {"version":..., "compressed":true, "data":<Base64 of gzip of the values as JSON>}.
// Values live in memory; only a bucket marked dirty is written back, and then whole.
class BucketBase {
public:
    static constexpr std::string_view KEY_VERSION = "version";
    static constexpr std::string_view KEY_DATA = "data";
    static constexpr std::string_view KEY_COMPRESSED = "compressed";
    // The application-version text every envelope carries.
    static constexpr std::string_view APPLICATION_VERSION = "0.0.1.0";
    // Where an entry that could not be read is kept, after the bucket key.
    static constexpr std::string_view DAMAGED_SUFFIX = ".bad";

    BucketBase() = default;
    BucketBase(const BucketBase&) = delete;
    BucketBase& operator=(const BucketBase&) = delete;
    virtual ~BucketBase() = default;

    // Registers each value key of this bucket; the base owns none.
    virtual void AddKeys(KeyBucketDict& keyBucketDict);
    virtual void RemoveAnyOldKeys();
    virtual void TransferAnyKeysToAnotherBucket();
    // Also the preferences key of the bucket.
    virtual std::string GetBucketKey() const = 0;
    // Runs after every load from the preferences store.
    virtual void ProcessDataFromDisk();
    virtual void HandleLegacyServerData(const Utils::JsonMap& data);
    virtual void HandleBucketServerData(const Utils::JsonMap& data);
    // The key an older version used for fullKey, or nothing when this bucket knows none.
    virtual std::optional<std::string> CutLegacyKey(std::string_view fullKey);
    // Takes the server's value of param + append when both hold it as integers and the server's
    // is greater.
    virtual void CompareKeysGreater(const Utils::JsonMap& serverData, std::string_view param,
                                    std::string_view append = "");

    Utils::JsonValue GetValue(std::string_view key, const Utils::JsonValue& defaultValue, bool& hasKey) const;
    // Always marks the bucket dirty, even when the value is unchanged.
    void SetValue(std::string_view key, Utils::JsonValue value);
    // Marks the bucket dirty only when the entry was there.
    void DeleteKey(std::string_view key);
    // Empties the bucket and removes its preferences entry; the next save writes an empty envelope.
    void DeleteAll();

    // Writes the bucket to the preferences store when dirty; the flush is the caller's.
    void SaveToDisk();
    // Replaces the values with those stored under the bucket key. An entry that cannot be read is
    // logged, kept under the bucket key + DAMAGED_SUFFIX, and the bucket starts empty.
    void LoadFromDisk();

    Utils::JsonMap& GetData() { return m_data; }
    const Utils::JsonMap& GetData() const { return m_data; }
    // The envelope text as SaveToDisk stores it, or nothing when it cannot be built.
    std::optional<std::string> GetCompressedData() const { return BuildCompressedData(); }
    // The values held by a stored text: an envelope with "compressed" true, or a plain JSON
    // object. Throws std::runtime_error saying what is wrong with the text.
    static Utils::JsonMap BuildDecompressedData(std::string_view data);

    // Adds every entry of the server's text that this bucket lacks and does not ignore.
    void HandleServerData(std::string_view data);

    bool GetRecievedServerDataFlag() const { return m_recievedRecentServerData; }
    void SetRecievedServerDataFlag(bool received) { m_recievedRecentServerData = received; }
    bool NeedsSaveToDisk() const { return m_needsSaveToDisk; }

protected:
    // For AddKeys overrides: registers each key as owned by this bucket.
    void AddKeysToTable(KeyBucketDict& keyBucketDict, std::span<const std::string_view> keys);
    std::optional<std::string> BuildCompressedData() const;

    Utils::JsonMap m_data;
    std::unordered_set<std::string> m_keysToIgnoreOnServerLoad;
    bool m_needsSaveToDisk = false;
    bool m_recievedRecentServerData = false;
};

// A bucket whose key and value keys are constants of Derived: BUCKET_KEY and KEYS.
template <typename Derived>
class FixedKeysBucket : public BucketBase {
public:
    std::string GetBucketKey() const override { return std::string(Derived::BUCKET_KEY); }
    void AddKeys(KeyBucketDict& keyBucketDict) override { AddKeysToTable(keyBucketDict, Derived::KEYS); }
};

}  // namespace PXCore::SaveData
