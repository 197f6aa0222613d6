// The save store loading its buckets from the preferences store. The first byte, modulo 3 ('0',
// '1' and '2' in the seeds), picks what the rest of the input is, so that the fuzzer also reaches
// the layers below the envelope:
//   0: the stored text itself,
//   1: the gzip stream inside an envelope (Base64-encoded here),
//   2: the JSON payload inside an envelope (compressed and encoded here).
// A text the loader refuses must leave one log line, be kept aside and give an empty bucket; a
// text it takes must give its values, which the bucket's own envelope carries back unchanged.
// Text values are also read the way saved lists and dictionaries are.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/core/save/Base64.h"
#include "framework/core/save/BucketBase.h"
#include "framework/core/save/FrameworkBuckets.h"
#include "framework/core/save/Gzip.h"
#include "framework/core/save/SaveDataManager.h"
#include "framework/core/save/SaveRecords.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::Require;
using PXCore::SaveData::BucketAudio;
using PXCore::SaveData::BucketBase;
using PXCore::Utils::JsonMap;

std::string Envelope(const std::string& base64) {
    return "{\"version\":\"0.0.1.0\", \"compressed\":true, \"data\":\"" + base64 + "\"}";
}

std::string StoredText(std::uint8_t mode, std::string_view rest) {
    switch (mode % 3) {
        case 1: return Envelope(PXCore::Utils::EncodeBase64(rest));
        case 2: return Envelope(PXCore::Utils::EncodeBase64(PXCore::Utils::GzipCompress(rest)));
        default: return std::string(rest);
    }
}

void CheckCodecsRoundTrip(std::string_view bytes) {
    Require(PXCore::Utils::DecodeBase64(PXCore::Utils::EncodeBase64(bytes)) == std::string(bytes),
            "Base64 does not carry the bytes back");
    Require(PXCore::Utils::GzipDecompress(PXCore::Utils::GzipCompress(bytes)) == std::string(bytes),
            "gzip does not carry the bytes back");
}

// A record read from text writes back as text that reads as the same record.
template <class Record>
void CheckRecord(std::string_view text, std::string_view kind) {
    const std::optional<Record> record = engine::RecordSerializer::FromJson<Record>(text);
    if (!record) return;
    const std::string written = engine::RecordSerializer::ToJson(*record);
    const std::optional<Record> reread = engine::RecordSerializer::FromJson<Record>(written);
    Require(reread.has_value(), std::string("a written ") + std::string(kind) + " cannot be read back");
    Require(engine::RecordSerializer::ToJson(*reread) == written,
            std::string("a ") + std::string(kind) + " changed on the way back");
}

void CheckSavedRecords(const JsonMap& values) {
    using PXCore::SaveData::ListSaveHolder;
    using PXCore::SaveData::TemplateDictionary;
    for (const auto& member : values) {
        const std::string* text = member.value.As<std::string>();
        if (text == nullptr) continue;
        CheckRecord<ListSaveHolder<std::string>>(*text, "list of texts");
        CheckRecord<ListSaveHolder<std::int32_t>>(*text, "list of integers");
        CheckRecord<ListSaveHolder<std::int64_t>>(*text, "list of long integers");
        CheckRecord<ListSaveHolder<float>>(*text, "list of floats");
        CheckRecord<ListSaveHolder<bool>>(*text, "list of booleans");
        CheckRecord<TemplateDictionary<std::string, std::int32_t>>(*text, "dictionary");
    }
}

// The store's list reads of the bucket's own keys: an unreadable stored list reads as empty and
// says so in one line.
void CheckListReads(const PXCore::SaveData::SaveDataManager& manager, const JsonMap& values) {
    for (const std::string_view key : BucketAudio::KEYS) {
        const PXCore::Utils::JsonValue* value = values.Find(key);
        if (value == nullptr) continue;
        const std::string* text = value->As<std::string>();
        const bool readable =
            text != nullptr &&
            (text->empty() || engine::RecordSerializer::FromJson<PXCore::SaveData::ListSaveHolder<std::string>>(*text));
        engine::LogCapture capture(true);
        const std::vector<std::string> list = manager.GetList<std::string>(key, "");
        if (readable) {
            fuzz_support::RequireNoRejectionLine(capture, "the saved list reader");
        } else {
            fuzz_support::RequireOneRejectionLine(capture, "the saved list reader");
            Require(list.empty(), "an unreadable saved list gave elements");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest = fuzz_support::AsText(data + 1, size - 1);
    CheckCodecsRoundTrip(rest);
    const std::string stored = StoredText(data[0], rest);

    std::optional<JsonMap> expected;
    try {
        expected = BucketBase::BuildDecompressedData(stored);
    } catch (const std::runtime_error&) {
    }
    if (stored.empty()) expected = JsonMap();  // nothing stored: an empty bucket, no complaint

    engine::PlayerPrefs::Close();
    const std::string bucketKey(BucketAudio::BUCKET_KEY);
    engine::PlayerPrefs::SetString(bucketKey, stored);
    // The preferences store holds UTF-8 only; other bytes never reach the loader from there.
    if (!stored.empty() && !engine::PlayerPrefs::HasKey(bucketKey)) {
        engine::PlayerPrefs::Close();
        return 0;
    }

    engine::LogCapture capture(true);
    PXCore::SaveData::SaveDataManager manager;
    manager.Initialise(nullptr);
    const BucketBase* bucket = manager.GetBucketByStorageKey(bucketKey);
    Require(bucket != nullptr, "the audio bucket is missing");

    if (!expected) {
        fuzz_support::RequireOneRejectionLine(capture, "the save bucket loader");
        Require(bucket->GetData().Empty(), "a refused entry left values in its bucket");
        Require(engine::PlayerPrefs::GetString(bucketKey + std::string(BucketBase::DAMAGED_SUFFIX)) == stored,
                "a refused entry was not kept aside");
    } else {
        fuzz_support::RequireNoRejectionLine(capture, "the save bucket loader");
        Require(bucket->GetData() == *expected, "the bucket holds other values than its entry");
        CheckSavedRecords(bucket->GetData());
        CheckListReads(manager, bucket->GetData());
        const std::optional<std::string> envelope = bucket->GetCompressedData();
        Require(envelope.has_value(), "the bucket cannot build its envelope");
        Require(fuzz_support::SameSavedData(bucket->GetData(), BucketBase::BuildDecompressedData(*envelope)),
                "the bucket's envelope does not carry its values back");
    }
    engine::PlayerPrefs::Close();
    return 0;
}
