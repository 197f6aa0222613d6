/*
 * Routes each read, write and delete to the bucket that owns the key, and drives loading and
 * saving for all buckets. The bare key finds the owner in the key table, while the value lies in
 * that bucket under the key joined with the sub-key. m_buckets owns the buckets, and the two
 * lookup tables only point into it, so they must change together. Initialise has to run before
 * values are used: until the key table is built, reads give defaults and writes throw.
 */
#include "framework/core/save/SaveDataManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/core/save/FrameworkBuckets.h"

namespace PXCore::SaveData {

using Utils::JsonValue;

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Being noreturn, it lets GetInt and GetString end with this call instead of a return value.
[[noreturn]] void ThrowWrongKind(std::string_view storedKey, const JsonValue& value, std::string_view wanted) {
    throw std::logic_error("save store: the key " + Quoted(storedKey) + " holds a " + std::string(value.KindName()) +
                           ", not a " + std::string(wanted));
}

// Decimal text with an optional sign and surrounding spaces; 0 for anything else.
std::int64_t ParseDecimalLong(std::string_view text) {
    const auto notSpace = text.find_first_not_of(" \t\r\n");
    if (notSpace == std::string_view::npos) {
        return 0;
    }
    text = text.substr(notSpace, text.find_last_not_of(" \t\r\n") - notSpace + 1);
    // from_chars accepts a minus but no plus, so " +42 " is cut to "42" and reads as 42. In "+-5"
    // the plus stays, so the text fails and gives 0 instead of -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12abc" gives 0, not 12, and so does a number outside the
    // 64-bit range.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return 0;
    }
    return value;
}

}  // namespace

void SaveDataManager::Initialise(SaveDataInterface* del) {
    m_delegate = del;
    m_buckets.clear();
    m_keyBucketDict.Clear();
    m_storageKeyBucketDict.clear();
    // With the flag down, CreateBuckets adds buckets without registering their keys, and
    // BuildKeyTable then registers them once. Were it still set from an earlier Initialise, the
    // keys would be added twice and KeyBucketDict::Add would throw.
    m_keyTableBuilt = false;
    CreateBuckets();
    BuildKeyTable();
    LoadFromDisk();
}

bool SaveDataManager::WantsServerTransfer() const { return false; }

void SaveDataManager::CreateBuckets() {
    AddBucket(std::make_unique<BucketDevice>());
    AddBucket(std::make_unique<BucketUseStats>());
    AddBucket(std::make_unique<BucketDebug>());
    AddBucket(std::make_unique<BucketAudio>());
    AddBucket(std::make_unique<BucketHaptic>());
    // Project buckets come last and without leave to replace, so one that reuses the bucket key of
    // a framework bucket is dropped.
    if (m_delegate != nullptr) {
        std::vector<std::unique_ptr<BucketBase>> projectBuckets;
        m_delegate->CreateProjectBuckets(projectBuckets);
        for (std::unique_ptr<BucketBase>& bucket : projectBuckets) {
            AddBucket(std::move(bucket));
        }
    }
}

void SaveDataManager::TransferAnyDataBetweenBuckets() {
    for (const auto& bucket : m_buckets) {
        bucket->TransferAnyKeysToAnotherBucket();
    }
}

void SaveDataManager::BuildKeyTable() {
    for (const auto& bucket : m_buckets) {
        bucket->AddKeys(m_keyBucketDict);
    }
    m_keyTableBuilt = true;
}

// Joins the two with no separator: "best_score" and "_2" give "best_score_2", and an empty sub-key
// leaves the key as it is.
std::string SaveDataManager::StoredKey(std::string_view key, std::string_view subKey) {
    std::string stored(key);
    stored += subKey;
    return stored;
}

void SaveDataManager::WarnUnreadable(std::string_view what, std::string_view key, std::string_view subKey,
                                     std::string_view why) {
    engine::Log::Warning("Save store: the " + std::string(what) + " " + Quoted(StoredKey(key, subKey)) +
                         " cannot be read (" + std::string(why) + "); it reads as empty");
}

// Takes the bare key, not the stored one, since sub-keys are not in the key table. Writes and
// deletes come through here and throw for an unowned key, where reads give the default.
BucketBase& SaveDataManager::OwnerForChange(std::string_view key) const {
    BucketBase* bucket = m_keyBucketDict.Find(key);
    if (bucket == nullptr) {
        throw std::out_of_range("save store: no bucket owns the key " + Quoted(key));
    }
    return *bucket;
}

std::int32_t SaveDataManager::GetInt(std::string_view key, std::string_view subKey, std::int32_t defaultValue) const {
    const BucketBase* bucket = m_keyBucketDict.Find(key);
    if (bucket == nullptr) {
        return defaultValue;
    }
    const std::string stored = StoredKey(key, subKey);
    bool hasKey = false;
    const JsonValue value = bucket->GetValue(stored, JsonValue(), hasKey);
    if (!hasKey) {
        // An older version kept integers straight in the preferences store under the bare key.
        return engine::PlayerPrefs::GetInt(key, defaultValue);
    }
    if (const auto* integer = value.As<std::int32_t>()) {
        return *integer;
    }
    // The reader keeps -2147483648 (eleven characters) as a 64-bit integer though it fits.
    if (const auto* wide = value.As<std::int64_t>(); wide && *wide >= std::numeric_limits<std::int32_t>::min() &&
                                                     *wide <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(*wide);
    }
    ThrowWrongKind(stored, value, "32-bit integer");
}

float SaveDataManager::GetFloat(std::string_view key, std::string_view subKey, float defaultValue) const {
    const BucketBase* bucket = m_keyBucketDict.Find(key);
    if (bucket == nullptr) {
        return defaultValue;
    }
    const std::string stored = StoredKey(key, subKey);
    bool hasKey = false;
    const JsonValue value = bucket->GetValue(stored, JsonValue(), hasKey);
    if (!hasKey) {
        return engine::PlayerPrefs::GetFloat(key, defaultValue);
    }
    // Integers must be accepted too: the writer turns 3.0 into "3", which the reader brings back
    // as an integer.
    if (!value.IsNumber()) {
        ThrowWrongKind(stored, value, "number");
    }
    return static_cast<float>(value.NumberAsDouble());
}

// Only a stored 1 is true; 0, 2 or -1 read as false. Going through GetInt also brings its
// preferences fallback and its throw for a value of another kind.
bool SaveDataManager::GetBool(std::string_view key, std::string_view subKey, bool defaultValue) const {
    return GetInt(key, subKey, defaultValue ? 1 : 0) == 1;
}

std::int64_t SaveDataManager::GetLong(std::string_view key, std::string_view subKey, std::int64_t defaultValue) const {
    const BucketBase* bucket = m_keyBucketDict.Find(key);
    if (bucket == nullptr) {
        return defaultValue;
    }
    bool hasKey = false;
    const JsonValue value = bucket->GetValue(StoredKey(key, subKey), JsonValue(), hasKey);
    // Unlike the other reads, this one ignores hasKey: whatever is not a string gives the default,
    // with no preferences fallback and no throw.
    if (const auto* text = value.As<std::string>()) {
        return ParseDecimalLong(*text);
    }
    return defaultValue;
}

std::string SaveDataManager::GetString(std::string_view key, std::string_view subKey,
                                       std::string_view defaultValue) const {
    const BucketBase* bucket = m_keyBucketDict.Find(key);
    if (bucket == nullptr) {
        return std::string(defaultValue);
    }
    const std::string stored = StoredKey(key, subKey);
    bool hasKey = false;
    // Not const, so that the text can be moved out below instead of copied.
    JsonValue value = bucket->GetValue(stored, JsonValue(), hasKey);
    if (!hasKey) {
        return engine::PlayerPrefs::GetString(key, defaultValue);
    }
    if (auto* text = value.As<std::string>()) {
        return std::move(*text);
    }
    ThrowWrongKind(stored, value, "string");
}

void SaveDataManager::SetInt(std::string_view key, std::string_view subKey, std::int32_t value) {
    SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::SetFloat(std::string_view key, std::string_view subKey, float value) {
    // JsonSerializer::Serialize returns nothing for a whole tree that holds one such value, so it
    // is stopped here, where the key can still be named.
    if (!std::isfinite(value)) {
        throw std::invalid_argument("save store: the key " + Quoted(StoredKey(key, subKey)) +
                                    " cannot hold a NaN or an infinity");
    }
    SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::SetBool(std::string_view key, std::string_view subKey, bool value) {
    // Stored as the integer 1 or 0 because GetBool reads through GetInt, which would throw on a
    // JSON true or false.
    SetValue(key, subKey, JsonValue(std::int32_t{value ? 1 : 0}));
}

void SaveDataManager::SetLong(std::string_view key, std::string_view subKey, std::int64_t value) {
    // GetLong reads only strings, so a value stored as a JSON number would come back as the
    // default.
    SetValue(key, subKey, JsonValue(std::to_string(value)));
}

void SaveDataManager::SetString(std::string_view key, std::string_view subKey, std::string_view value) {
    SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::SetValue(std::string_view key, std::string_view subKey, JsonValue value) {
    // The setters all end here. The owner is looked up first, so an unowned key throws before any
    // bucket is changed.
    OwnerForChange(key).SetValue(StoredKey(key, subKey), std::move(value));
}

bool SaveDataManager::Save() {
    // The buckets must be written before the flush, or their latest changes would miss it.
    SaveToDisk();
    if (engine::PlayerPrefs::Save()) {
        return true;
    }
    // Calling an empty std::function throws, so a manager without a listener just returns false.
    if (m_saveFailed) {
        m_saveFailed(engine::PlayerPrefs::SaveFailure());
    }
    return false;
}

void SaveDataManager::SaveToDisk() {
    for (const auto& bucket : m_buckets) {
        bucket->SaveToDisk();
    }
}

void SaveDataManager::DoOnApplicationPause(bool pause) {
    if (pause) {
        Save();
    }
}

void SaveDataManager::DoOnApplicationQuit() {
    SaveToDisk();
    engine::PlayerPrefs::Save();
}

void SaveDataManager::DeleteKey(std::string_view key, std::string_view subKey) {
    OwnerForChange(key).DeleteKey(StoredKey(key, subKey));
}

void SaveDataManager::DeleteAll() {
    for (const auto& bucket : m_buckets) {
        bucket->DeleteAll();
    }
}

BucketBase* SaveDataManager::GetBucketForKey(std::string_view paramKey) const { return m_keyBucketDict.Find(paramKey); }

BucketBase* SaveDataManager::GetBucketByStorageKey(std::string_view bucketKey) const {
    const auto found = m_storageKeyBucketDict.find(std::string(bucketKey));
    return found == m_storageKeyBucketDict.end() ? nullptr : found->second;
}

void SaveDataManager::AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket) {
    if (bucket == nullptr) {
        throw std::invalid_argument("save store: AddBucket was given no bucket");
    }
    // A copy, because it is still needed after the bucket has been moved into m_buckets.
    const std::string bucketKey = bucket->GetBucketKey();
    BucketBase* registered = GetBucketByStorageKey(bucketKey);
    if (registered != nullptr) {
        if (!allowReplaceBucket) {
            // The bucket passed in is destroyed on return, so the caller must not keep a pointer
            // to it.
            return;
        }
        // The key table must not keep pointing at the bucket about to be destroyed.
        m_keyBucketDict.RemoveBucket(*registered);
        std::erase_if(m_buckets, [&](const auto& held) { return held.get() == registered; });
    }
    // Moving the unique_ptr leaves the bucket at the same address, so this reference stays valid
    // for both tables. A replacement goes to the end of the bucket order, not into the old place.
    BucketBase& added = *bucket;
    m_buckets.push_back(std::move(bucket));
    m_storageKeyBucketDict[bucketKey] = &added;
    // Before the table is built the keys are left to BuildKeyTable; adding them here as well would
    // register them twice.
    if (m_keyTableBuilt) {
        added.AddKeys(m_keyBucketDict);
    }
}

std::string SaveDataManager::CutLegacyKey(std::string_view fullKey) {
    for (const auto& bucket : m_buckets) {
        // The first bucket in registration order with a non-empty result wins; an empty result
        // counts as no match, and with no match the full key comes back unchanged.
        if (auto legacy = bucket->CutLegacyKey(fullKey); legacy && !legacy->empty()) {
            return std::move(*legacy);
        }
    }
    return std::string(fullKey);
}

void SaveDataManager::RemoveAnyOldKeys() {
    for (const auto& bucket : m_buckets) {
        bucket->RemoveAnyOldKeys();
    }
}

void SaveDataManager::LoadFromDisk() {
    for (const auto& bucket : m_buckets) {
        bucket->LoadFromDisk();
    }
    // Transfers wait until every bucket is loaded, so that a later load cannot overwrite what was
    // moved. Old keys go last, since removing them earlier could drop values still to be
    // transferred.
    TransferAnyDataBetweenBuckets();
    RemoveAnyOldKeys();
}

}  // namespace PXCore::SaveData
