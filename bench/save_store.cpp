// The save store's costs: a save with every bucket dirty, the start-up load of that store, and
// the framework's JSON writer against nlohmann-json on the same bucket values.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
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
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cellbreak-bench-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_dir = pattern;
        }
        engine::Log::SetQuiet(true);
        engine::PlayerPrefs::Open(m_dir);
        m_store.Initialise(&m_project);
    }
    ~ScratchStore() {
        engine::PlayerPrefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    SaveDataManager& store() { return m_store; }
    ProjectSaveDataInterface& project() { return m_project; }
    const std::filesystem::path& dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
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

void BM_SaveAllDirty(benchmark::State& state) {
    ScratchStore scratch;
    Fill(scratch.store());
    std::int32_t round = 0;
    for (auto _ : state) {
        MarkEveryBucketDirty(scratch.store(), ++round);
        benchmark::DoNotOptimize(scratch.store().Save());
    }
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

nlohmann::json ToNlohmann(const JsonValue& value) {
    return std::visit(
        [](const auto& held) -> nlohmann::json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, PXCore::Utils::JsonList>) {
                nlohmann::json array = nlohmann::json::array();
                for (const JsonValue& element : held) {
                    array.push_back(ToNlohmann(element));
                }
                return array;
            } else if constexpr (std::is_same_v<T, JsonMap>) {
                nlohmann::json object = nlohmann::json::object();
                for (const auto& member : held) {
                    object[member.key] = ToNlohmann(member.value);
                }
                return object;
            } else {
                return held;
            }
        },
        value.storage());
}

const JsonMap& LargestBucket(ScratchStore& scratch) {
    return scratch.store().GetBucketByStorageKey("BUCKET_GAMEPLAYSUBMODULE")->GetData();
}

void BM_WriterFramework(benchmark::State& state) {
    ScratchStore scratch;
    Fill(scratch.store());
    const JsonValue values(LargestBucket(scratch));
    for (auto _ : state) {
        benchmark::DoNotOptimize(JsonSerializer::Serialize(values));
    }
    state.counters["values"] = static_cast<double>(LargestBucket(scratch).Size());
}
BENCHMARK(BM_WriterFramework)->Unit(benchmark::kMicrosecond);

void BM_WriterNlohmannDump(benchmark::State& state) {
    ScratchStore scratch;
    Fill(scratch.store());
    const nlohmann::json values = ToNlohmann(JsonValue(LargestBucket(scratch)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(values.dump());
    }
    state.counters["values"] = static_cast<double>(values.size());
}
BENCHMARK(BM_WriterNlohmannDump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
