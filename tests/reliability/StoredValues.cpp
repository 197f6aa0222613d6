/*
 * Reads one saved integer by undoing the two layers it is stored in: the preferences file, then
 * the packed text of one bucket.
 */
#include "reliability/StoredValues.h"

#include "engine/prefs/PrefsCodec.h"
#include "framework/core/save/BucketBase.h"
#include "reliability/ReliabilitySupport.h"

namespace reliability {

std::optional<std::int32_t> StoredInt(const std::filesystem::path& dataDir, const std::string& bucketKey,
                                      const std::string& key) {
    const auto decoded = engine::prefs::DecodePrefs(ReadFile(dataDir / "prefs.json"));
    const auto bucket = decoded.values.find(bucketKey);
    if (!decoded.error.empty() || bucket == decoded.values.end()) return std::nullopt;
    // A bucket that is not held as text counts as absent, so the caller gets none and no
    // exception.
    const auto* text = std::get_if<std::string>(&bucket->second);
    if (text == nullptr) return std::nullopt;
    const auto values = PXCore::SaveData::BucketBase::BuildDecompressedData(*text);
    const auto* value = values.Find(key);
    const auto* integer = value ? value->As<std::int32_t>() : nullptr;
    return integer ? std::optional<std::int32_t>(*integer) : std::nullopt;
}

}  // namespace reliability
