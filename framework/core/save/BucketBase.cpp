/*
 * Holds one group of saved values in memory and moves it to and from a single PlayerPrefs entry.
 * Changes go through SetValue and the delete methods, which mark the bucket as changed, and
 * SaveToDisk writes only then. The stored text is a JSON envelope around Base64 of gzipped JSON,
 * with plain JSON as the fallback. LoadFromDisk and HandleServerData share one decoder, but the
 * first replaces the values while the second only fills in missing ones.
 */
#include "framework/core/save/BucketBase.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/core/save/Base64.h"
#include "framework/core/save/Gzip.h"
#include "framework/core/save/JsonSerializer.h"

namespace PXCore::SaveData {

using Utils::JsonMap;
using Utils::JsonSerializer;
using Utils::JsonValue;

// These defaults do nothing. Of them, LoadFromDisk calls ProcessDataFromDisk once the values are
// in place, and HandleServerData calls HandleBucketServerData after its merge.
void BucketBase::AddKeys(KeyBucketDict&) {}
void BucketBase::RemoveAnyOldKeys() {}
void BucketBase::TransferAnyKeysToAnotherBucket() {}
void BucketBase::ProcessDataFromDisk() {}
void BucketBase::HandleLegacyServerData(const JsonMap&) {}
void BucketBase::HandleBucketServerData(const JsonMap&) {}
std::optional<std::string> BucketBase::CutLegacyKey(std::string_view) { return std::nullopt; }

// Raises a local integer to the server's when that is larger, which the merge in HandleServerData
// does not do for keys already present. With 5 stored locally, a server value of 8 is taken and
// one of 3 is ignored. Nothing changes if either side lacks the key or holds something other than
// an integer.
void BucketBase::CompareKeysGreater(const JsonMap& serverData, std::string_view param, std::string_view append) {
    const std::string key = std::string(param) + std::string(append);
    const JsonValue* local = m_data.Find(key);
    const JsonValue* server = serverData.Find(key);
    // Both widths are read as 64 bits, so a value kept as int32 on one side compares correctly
    // with an int64 on the other.
    const auto asInteger = [](const JsonValue* value) -> std::optional<std::int64_t> {
        if (value == nullptr) {
            return std::nullopt;
        }
        if (const auto* small = value->As<std::int32_t>()) {
            return *small;
        }
        if (const auto* large = value->As<std::int64_t>()) {
            return *large;
        }
        return std::nullopt;
    };
    const auto localValue = asInteger(local);
    const auto serverValue = asInteger(server);
    if (localValue && serverValue && *serverValue > *localValue) {
        SetValue(key, *server);
    }
}

JsonValue BucketBase::GetValue(std::string_view key, const JsonValue& defaultValue, bool& hasKey) const {
    const JsonValue* found = m_data.Find(key);
    // The flag lets a caller tell a stored value that equals the default from a missing key.
    hasKey = found != nullptr;
    return hasKey ? *found : defaultValue;
}

void BucketBase::SetValue(std::string_view key, JsonValue value) {
    m_data.Set(key, std::move(value));
    // Set even when the new value equals the old one; no comparison is made.
    m_needsSaveToDisk = true;
}

void BucketBase::DeleteKey(std::string_view key) {
    // Deleting an absent key leaves the bucket unchanged and so causes no write.
    if (m_data.Erase(key)) {
        m_needsSaveToDisk = true;
    }
}

void BucketBase::DeleteAll() {
    m_data.Clear();
    // The stored entry goes at once, and the flag makes the next save write the emptied bucket
    // under the same key. Text kept aside under DAMAGED_SUFFIX is not touched.
    engine::PlayerPrefs::DeleteKey(GetBucketKey());
    m_needsSaveToDisk = true;
}

// Serialises, compresses, encodes and wraps, in that order; Base64 is needed because gzip output
// is binary and the envelope is text. Returns nothing if a step fails, which sends SaveToDisk to
// its plain fallback.
std::optional<std::string> BucketBase::BuildCompressedData() const {
    const std::optional<std::string> json = JsonSerializer::Serialize(m_data);
    if (!json) {
        return std::nullopt;
    }
    std::string payload;
    try {
        payload = Utils::EncodeBase64(Utils::GzipCompress(*json));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    JsonMap envelope;
    // The version is only recorded: BuildDecompressedData does not look at it.
    envelope.Set(KEY_VERSION, APPLICATION_VERSION);
    envelope.Set(KEY_COMPRESSED, true);
    envelope.Set(KEY_DATA, std::move(payload));
    return JsonSerializer::Serialize(envelope);
}

void BucketBase::SaveToDisk() {
    if (!m_needsSaveToDisk) {
        return;
    }
    const std::string bucketKey = GetBucketKey();
    if (const auto envelope = BuildCompressedData()) {
        engine::PlayerPrefs::SetString(bucketKey, *envelope);
    } else if (const auto plain = JsonSerializer::Serialize(m_data)) {
        engine::Log::Warning("Save bucket " + bucketKey + ": compressed envelope failed, stored as plain JSON");
        engine::PlayerPrefs::SetString(bucketKey, *plain);
    } else {
        engine::Log::Error("Save bucket " + bucketKey +
                           ": values cannot be written as JSON; the stored entry is left as it was");
    }
    // Cleared even after a failure, so the same values are not tried and logged again until
    // something changes.
    m_needsSaveToDisk = false;
}

// Undoes BuildCompressedData and also accepts the plain JSON that SaveToDisk may have written.
// Failures are thrown as std::runtime_error, whose text the two callers put into their log lines.
JsonMap BucketBase::BuildDecompressedData(std::string_view data) {
    std::optional<JsonValue> decoded = JsonSerializer::Deserialize(data);
    if (!decoded) {
        throw std::runtime_error("the text is not JSON");
    }
    JsonMap* object = decoded->As<JsonMap>();
    if (object == nullptr) {
        throw std::runtime_error("the text is not a JSON object");
    }
    const JsonValue* compressed = object->Find(KEY_COMPRESSED);
    // A missing flag, or one that is not a boolean, counts as not compressed, and the whole object
    // is then taken as the values.
    const bool isCompressed = compressed != nullptr && compressed->As<bool>() != nullptr && *compressed->As<bool>();
    if (!isCompressed) {
        return std::move(*object);
    }
    const JsonValue* payload = object->Find(KEY_DATA);
    const std::string* payloadText = payload == nullptr ? nullptr : payload->As<std::string>();
    if (payloadText == nullptr) {
        throw std::runtime_error("the compressed envelope has no \"data\" text");
    }
    const std::optional<std::string> gzipped = Utils::DecodeBase64(*payloadText);
    if (!gzipped) {
        throw std::runtime_error("\"data\" is not Base64");
    }
    const std::optional<std::string> json = Utils::GzipDecompress(*gzipped);
    if (!json) {
        throw std::runtime_error("\"data\" is not a gzip stream");
    }
    std::optional<JsonValue> values = JsonSerializer::Deserialize(*json);
    if (!values) {
        throw std::runtime_error("the compressed payload is not JSON");
    }
    JsonMap* map = values->As<JsonMap>();
    if (map == nullptr) {
        throw std::runtime_error("the compressed payload is not a JSON object");
    }
    // The pointer leads into the local result, so the map is moved out before that is destroyed.
    return std::move(*map);
}

// With no stored entry the values in memory stay as they are. Loading does not itself mark the
// bucket as changed.
void BucketBase::LoadFromDisk() {
    const std::string bucketKey = GetBucketKey();
    const std::string stored = engine::PlayerPrefs::GetString(bucketKey, "");
    if (!stored.empty()) {
        try {
            // Decoding finishes before the assignment, so unreadable text cannot leave a
            // half-filled map.
            m_data = BuildDecompressedData(stored);
        } catch (const std::runtime_error& error) {
            // Keep the only copy of the text aside: the next save rewrites the bucket key.
            const std::string keptKey = bucketKey + std::string(DAMAGED_SUFFIX);
            engine::PlayerPrefs::SetString(keptKey, stored);
            engine::Log::Error("Save bucket " + bucketKey + ": stored entry cannot be read (" + error.what() +
                               "); the bucket starts empty and the text is kept under " + keptKey);
            m_data.Clear();
        }
    }
    // Runs in all three cases: entry read, entry missing and entry damaged.
    ProcessDataFromDisk();
}

void BucketBase::HandleServerData(std::string_view data) {
    JsonMap server;
    try {
        server = BuildDecompressedData(data);
    } catch (const std::runtime_error& error) {
        engine::Log::Error("Save bucket " + GetBucketKey() + ": server data cannot be read (" + error.what() + ")");
        // Nothing has been merged at this point, so the local values stay as they were.
        return;
    }
    for (const Utils::JsonMember& member : server) {
        // Local values win. With a = 1 here and a = 5, b = 2 on the server, a stays 1 and b is
        // added, unless b is among the keys to ignore. Additions go through SetValue, so the next
        // save writes them.
        if (!m_data.Contains(member.key) && !m_keysToIgnoreOnServerLoad.contains(member.key)) {
            SetValue(member.key, member.value);
        }
    }
    // Receives the full server map, including the keys skipped above, so a bucket can settle those
    // by its own rules.
    HandleBucketServerData(server);
}

// Enters the keys in the order given, all pointing at this bucket; an empty span adds nothing.
void BucketBase::AddKeysToTable(KeyBucketDict& keyBucketDict, std::span<const std::string_view> keys) {
    for (const std::string_view key : keys) {
        keyBucketDict.Add(key, *this);
    }
}

}  // namespace PXCore::SaveData
