// The save store's costs: a save with every bucket dirty, with its encode, write and flush apart;
// the start-up load of that store; and the framework's JSON writer against nlohmann-json on the
// whole store's content.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsCodec.h"
#include "framework/core/save/JsonSerializer.h"
#include "framework/core/save/ProjectSaveDataInterface.h"
#include "framework/core/save/SaveDataManager.h"

namespace {

using PXCore::SaveData::ProjectSaveDataInterface;
using PXCore::SaveData::SaveDataManager;
using PXCore::Utils::JsonMap;
using PXCore::Utils::JsonSerializer;
using PXCore::Utils::JsonValue;

// A data directory for one benchmark, removed afterwards.
class ScratchStore {
public:
    ScratchStore() : m_dir("bench-save") {
        engine::Log::SetQuiet(true);
        engine::PlayerPrefs::Open(m_dir.path());
        m_store.Initialise(&m_project);
    }
    ~ScratchStore() { engine::PlayerPrefs::Close(); }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    SaveDataManager& store() { return m_store; }
    ProjectSaveDataInterface& project() { return m_project; }
    const std::filesystem::path& dir() const { return m_dir.path(); }

private:
    ScratchDir m_dir;
    ProjectSaveDataInterface m_project;
    SaveDataManager m_store;
};

constexpr int VALUE_COUNT = 200;

// About 200 values across every bucket, in the kinds the game writes.
void Fill(SaveDataManager& store) {
    store.SetString("vendor_id", "", "3f9a2c1e-77b4-4d0e-9a51-0c2d8e6b1f42");
    store.SetInt("stats_session_count", "", 412);
    store.SetInt("stats_boot_count", "", 97);
    store.SetLong("stats_install_time", "", 1718000000123);
    store.SetString("current_install_version", "", "1.4.2");
    store.SetString("debugger_settings", "", "{}");
    store.SetBool("MUSIC_ENABLED", "", true);
    store.SetBool("SFX_ENABLED", "", false);
    store.SetBool("haptic_enabled", "", true);
    store.SetInt("progress_manager_level", "", 37);
    store.SetInt("progress_manager_stage", "", 2);
    store.SetLong("simple_bank_money", "", 98765432109);
    store.SetString("current_cosmetic", "", "hat_pirate");
    store.SetList<std::string>("unlocked_items", "", {"hat_pirate", "cape_red", "boots_fast", "mask_owl"});
    store.SetInt("sample_ley", "", 1);
    int written = 15;
    for (int i = 0; written < VALUE_COUNT; ++i, written += 3) {
        const std::string sub = "level_" + std::to_string(i);
        store.SetInt("best_score", sub, i * 137);
        store.SetFloat("progress_reward_current_progress", sub, static_cast<float>(i) * 0.173f);
        store.SetBool("upgrade_purchased", sub, i % 2 == 0);
    }
}

// A changed value in each bucket, so every envelope and the preferences file really change.
void MarkEveryBucketDirty(SaveDataManager& store, std::int32_t round) {
    for (const auto& bucket : store.GetBuckets()) {
        bucket->SetValue("bench_touch", round);
    }
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The preferences file as the last save wrote it.
std::string SavedText(const std::filesystem::path& dir) {
    std::ifstream in(dir / "prefs.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parts of a save, on the text the save itself wrote: writing it to a new file, then making it
// last (the file's sync, the rename over the old one, the directory's sync).
struct WriteAndFlushSeconds {
    double write = 0;
    double flush = 0;
};

WriteAndFlushSeconds WriteThenFlush(const std::filesystem::path& dir, const std::string& text) {
    WriteAndFlushSeconds seconds;
    const std::filesystem::path temporary = dir / "bench-copy.json.tmp";
    const std::filesystem::path target = dir / "bench-copy.json";
    auto start = std::chrono::steady_clock::now();
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0 || ::write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        if (file >= 0) ::close(file);
        return seconds;
    }
    seconds.write = Seconds(start);
    start = std::chrono::steady_clock::now();
    ::fsync(file);
    ::close(file);
    std::filesystem::rename(temporary, target);
    const int directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    seconds.flush = Seconds(start);
    return seconds;
}

void BM_SaveAllDirty(benchmark::State& state) {
    ScratchStore scratch;
    Fill(scratch.store());
    std::int32_t round = 0;
    double encode = 0, prefsText = 0, write = 0, flush = 0;
    for (auto _ : state) {
        MarkEveryBucketDirty(scratch.store(), ++round);
        benchmark::DoNotOptimize(scratch.store().Save());
        // Apart, untimed by the benchmark's own clock: the same save in its parts.
        state.PauseTiming();
        MarkEveryBucketDirty(scratch.store(), ++round);
        auto start = std::chrono::steady_clock::now();
        scratch.store().SaveToDisk();  // every bucket's JSON, gzip and Base64 into the preferences
        encode += Seconds(start);
        const std::string saved = SavedText(scratch.dir());
        const engine::prefs::PrefsMap values = engine::prefs::DecodePrefs(saved).values;
        start = std::chrono::steady_clock::now();
        const std::string text = engine::prefs::EncodePrefs(values);  // the preferences file's text
        prefsText += Seconds(start);
        const WriteAndFlushSeconds parts = WriteThenFlush(scratch.dir(), text);
        write += parts.write;
        flush += parts.flush;
        state.ResumeTiming();
    }
    const auto perSave = [&](double total) { return total / static_cast<double>(state.iterations()) * 1e6; };
    state.counters["encode_us"] = perSave(encode + prefsText);
    state.counters["prefs_text_us"] = perSave(prefsText);
    state.counters["write_us"] = perSave(write);
    state.counters["flush_us"] = perSave(flush);
    state.counters["file_bytes"] = static_cast<double>(SavedText(scratch.dir()).size());
}
BENCHMARK(BM_SaveAllDirty)->Unit(benchmark::kMicrosecond);

void BM_SaveToDiskAllDirtyWithoutFlush(benchmark::State& state) {
    ScratchStore scratch;
    Fill(scratch.store());
    std::int32_t round = 0;
    for (auto _ : state) {
        MarkEveryBucketDirty(scratch.store(), ++round);
        scratch.store().SaveToDisk();
    }
}
BENCHMARK(BM_SaveToDiskAllDirtyWithoutFlush)->Unit(benchmark::kMicrosecond);

// Start-up with the preferences already in memory: create the buckets, build the key table,
// Base64-decode, gunzip and parse every bucket.
void BM_StartUpLoad(benchmark::State& state) {
    ScratchStore scratch;
    Fill(scratch.store());
    scratch.store().Save();
    for (auto _ : state) {
        SaveDataManager store;
        store.Initialise(&scratch.project());
        benchmark::DoNotOptimize(store.GetInt("progress_manager_level", ""));
    }
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMicrosecond);

// The same, with the preferences file read from disk first, as at a real launch.
void BM_StartUpLoadFromFile(benchmark::State& state) {
    ScratchStore scratch;
    Fill(scratch.store());
    scratch.store().Save();
    for (auto _ : state) {
        engine::PlayerPrefs::Open(scratch.dir());
        SaveDataManager store;
        store.Initialise(&scratch.project());
        benchmark::DoNotOptimize(store.GetInt("progress_manager_level", ""));
    }
}
BENCHMARK(BM_StartUpLoadFromFile)->Unit(benchmark::kMicrosecond);

// nlohmann-json keeping members in insertion order and numbers in the store's single precision, as
// the framework's writer does.
using StoreJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

StoreJson ToNlohmann(const JsonValue& value) {
    return std::visit(
        [](const auto& held) -> StoreJson {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, PXCore::Utils::JsonList>) {
                StoreJson array = StoreJson::array();
                for (const JsonValue& element : held) {
                    array.push_back(ToNlohmann(element));
                }
                return array;
            } else if constexpr (std::is_same_v<T, JsonMap>) {
                StoreJson object = StoreJson::object();
                for (const auto& member : held) {
                    object[member.key] = ToNlohmann(member.value);
                }
                return object;
            } else if constexpr (std::is_same_v<T, double>) {
                return static_cast<float>(held);
            } else {
                return held;
            }
        },
        value.storage());
}

// Every bucket's values under its key: the whole of what a save writes.
JsonValue WholeStore(ScratchStore& scratch) {
    JsonMap store;
    for (const auto& bucket : scratch.store().GetBuckets()) store.Set(bucket->GetBucketKey(), bucket->GetData());
    return JsonValue(std::move(store));
}

std::size_t ValueCount(ScratchStore& scratch) {
    std::size_t values = 0;
    for (const auto& bucket : scratch.store().GetBuckets()) values += bucket->GetData().Size();
    return values;
}

// Both writers on the whole store. The texts are the same but for how numbers are spelt (the
// framework writes a float's double with 15 significant digits, nlohmann the shortest text that
// reads back as the same float), so also whether both read back as the same document.
void CompareWriters(benchmark::State& state, const std::string& framework, const std::string& nlohmann) {
    state.counters["same_text"] = framework == nlohmann ? 1 : 0;
    state.counters["same_document"] = StoreJson::parse(framework) == StoreJson::parse(nlohmann) ? 1 : 0;
    state.counters["bytes"] = static_cast<double>(framework.size());
}

void BM_WriterFramework(benchmark::State& state) {
    ScratchStore scratch;
    Fill(scratch.store());
    const JsonValue values = WholeStore(scratch);
    for (auto _ : state) {
        benchmark::DoNotOptimize(JsonSerializer::Serialize(values));
    }
    CompareWriters(state, JsonSerializer::Serialize(values).value_or(""), ToNlohmann(values).dump());
    state.counters["values"] = static_cast<double>(ValueCount(scratch));
}
BENCHMARK(BM_WriterFramework)->Unit(benchmark::kMicrosecond);

void BM_WriterNlohmannDump(benchmark::State& state) {
    ScratchStore scratch;
    Fill(scratch.store());
    const JsonValue values = WholeStore(scratch);
    const StoreJson document = ToNlohmann(values);
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.dump());
    }
    CompareWriters(state, JsonSerializer::Serialize(values).value_or(""), document.dump());
    state.counters["values"] = static_cast<double>(ValueCount(scratch));
}
BENCHMARK(BM_WriterNlohmannDump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
