#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/core/save/SaveDataManager.h"
#include "reliability/ReliabilitySupport.h"

using engine::PlayerPrefs;
using PXCore::SaveData::SaveDataManager;

namespace {

constexpr int KILLS_PER_STORE = 200;

// Contents that change size with the generation, so that a torn or short write cannot pass for a
// complete one.
std::string TextOf(int generation) {
    return std::to_string(generation) + ":" +
           std::string(1 + static_cast<std::size_t>(generation * 131 % 3000), static_cast<char>('a' + generation % 26));
}

// One way of keeping a generation number and the contents derived from it on disk.
class GenerationStore {
public:
    virtual ~GenerationStore() = default;
    // Opens the store in dir (a child that saves generation after generation, or a fresh look).
    virtual void Open(const std::filesystem::path& dir) = 0;
    virtual void Put(int generation) = 0;
    virtual bool Save() = 0;
    // The generation held once opened, when every value agrees with it; -1 when there is none yet.
    // Returns nothing and says why in fault when the values are damaged or disagree.
    virtual std::optional<int> Held(std::string& fault) const = 0;
};

class PreferencesStore final : public GenerationStore {
public:
    void Open(const std::filesystem::path& dir) override { PlayerPrefs::Open(dir); }
    void Put(int generation) override {
        PlayerPrefs::SetInt("generation", generation);
        PlayerPrefs::SetString("text", TextOf(generation));
        PlayerPrefs::SetFloat("half", static_cast<float>(generation) * 0.5f);
        if (generation % 2 == 1) {
            PlayerPrefs::SetString("odd", "yes");
        } else {
            PlayerPrefs::DeleteKey("odd");
        }
    }
    bool Save() override { return PlayerPrefs::Save(); }
    std::optional<int> Held(std::string& fault) const override {
        const int generation = PlayerPrefs::GetInt("generation", -1);
        if (generation < 0) {
            if (PlayerPrefs::HasKey("text")) fault = "values without a generation";
            return fault.empty() ? std::optional<int>(-1) : std::nullopt;
        }
        if (PlayerPrefs::GetString("text") != TextOf(generation)) fault = "text of another generation";
        if (PlayerPrefs::GetFloat("half", -1.0f) != static_cast<float>(generation) * 0.5f)
            fault = "float of another generation";
        if (PlayerPrefs::HasKey("odd") != (generation % 2 == 1)) fault = "deleted key of another generation";
        return fault.empty() ? std::optional<int>(generation) : std::nullopt;
    }
};

// Four buckets of the save store, all in the one preferences file: a save must never leave some
// buckets at the old generation and others at the new.
class SaveStore final : public GenerationStore {
public:
    void Open(const std::filesystem::path& dir) override {
        PlayerPrefs::Open(dir);
        m_store = std::make_unique<SaveDataManager>();
        m_store->Initialise(nullptr);
    }
    void Put(int generation) override {
        m_store->SetInt("total_number_of_plays", "", generation);
        m_store->SetString("vendor_id", "", "device-" + std::to_string(generation));
        m_store->SetString("debugger_settings", "", TextOf(generation));
        m_store->SetBool("MUSIC_ENABLED", "", generation % 2 == 1);
    }
    bool Save() override { return m_store->Save(); }
    std::optional<int> Held(std::string& fault) const override {
        for (const auto& bucket : m_store->GetBuckets()) {
            if (PlayerPrefs::HasKey(bucket->GetBucketKey() + ".bad"))
                fault = "bucket " + bucket->GetBucketKey() + " set aside";
        }
        const int generation = m_store->GetInt("total_number_of_plays", "", -1);
        if (generation < 0) {
            if (!m_store->GetString("vendor_id", "", "").empty()) fault = "values without a generation";
            return fault.empty() ? std::optional<int>(-1) : std::nullopt;
        }
        if (m_store->GetString("vendor_id", "", "") != "device-" + std::to_string(generation))
            fault = "device bucket of another generation";
        if (m_store->GetString("debugger_settings", "", "") != TextOf(generation))
            fault = "debug bucket of another generation";
        if (m_store->GetBool("MUSIC_ENABLED", "", false) != (generation % 2 == 1))
            fault = "audio bucket of another generation";
        return fault.empty() ? std::optional<int>(generation) : std::nullopt;
    }

private:
    std::unique_ptr<SaveDataManager> m_store;
};

// Child side: saves generation after generation from first on and reports each finished save on
// the pipe, until it is killed.
[[noreturn]] void SaveUntilKilled(GenerationStore& store, const std::filesystem::path& dir, int first, int reportFd) {
    store.Open(dir);
    for (int generation = first;; ++generation) {
        store.Put(generation);
        if (!store.Save()) ::_exit(3);
        if (::write(reportFd, &generation, sizeof generation) != static_cast<ssize_t>(sizeof generation)) ::_exit(4);
    }
}

struct Interrupted {
    int lastReported = -1;
    bool killedBySignal = false;
};

// Starts a saving child, lets it report `saves` finished saves, waits `delay` more and kills it.
Interrupted KillDuringSaves(GenerationStore& store, const std::filesystem::path& dir, int first, int saves,
                            std::chrono::microseconds delay) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pipeFds[0]);
        SaveUntilKilled(store, dir, first, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    Interrupted result;
    int reported = 0;
    int generation = 0;
    while (reported < saves && ::read(pipeFds[0], &generation, sizeof generation) == sizeof generation) {
        result.lastReported = generation;
        ++reported;
    }
    // The one place real time matters: where in its save the child is when the kill lands.
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.killedBySignal = WIFSIGNALED(status);
    while (::read(pipeFds[0], &generation, sizeof generation) == sizeof generation) result.lastReported = generation;
    ::close(pipeFds[0]);
    return result;
}

// The temporary files of saves the kills interrupted.
bool HasTemporaryFile(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.json.tmp")) return true;
    return false;
}

bool HasDamagedCopy(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".bad") != std::string::npos) return true;
    return false;
}

struct StoreKind {
    const char* name;
    std::unique_ptr<GenerationStore> (*make)();
};
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class PowerLossTest : public ::testing::TestWithParam<StoreKind> {};

TEST_P(PowerLossTest, AKillAtAnyPointLeavesThePreviousOrTheNewCompleteContents) {
    reliability::ScratchDir dir("power-loss");
    int held = -1;
    int leftoverTemporaries = 0;
    for (int kill = 0; kill < KILLS_PER_STORE; ++kill) {
        // A fresh store object for every child and every look: each opens what the last kill left.
        const auto child = GetParam().make();
        const Interrupted run =
            KillDuringSaves(*child, dir.path(), held + 1, 1 + kill % 3, std::chrono::microseconds(kill * 7919 % 3000));
        ASSERT_TRUE(run.killedBySignal) << "kill " << kill << ": the child stopped by itself (a failed save)";
        ASSERT_GT(run.lastReported, held) << "kill " << kill;
        if (HasTemporaryFile(dir.path())) ++leftoverTemporaries;

        const auto reader = GetParam().make();
        reader->Open(dir.path());
        std::string fault;
        const std::optional<int> found = reader->Held(fault);
        ASSERT_TRUE(found) << "kill " << kill << ": " << fault;
        EXPECT_TRUE(*found == run.lastReported || *found == run.lastReported + 1)
            << "kill " << kill << ": holds generation " << *found << ", last finished save " << run.lastReported;
        ASSERT_FALSE(HasDamagedCopy(dir.path())) << "kill " << kill << ": the store was found damaged";
        held = *found;
    }
    // A leftover temporary file must not stand in the way of the next save either.
    const auto last = GetParam().make();
    last->Open(dir.path());
    last->Put(held + 1);
    ASSERT_TRUE(last->Save());
    EXPECT_FALSE(HasTemporaryFile(dir.path()));
    const auto reader = GetParam().make();
    reader->Open(dir.path());
    std::string fault;
    EXPECT_EQ(reader->Held(fault), held + 1) << fault;
    std::cout << GetParam().name << ": " << KILLS_PER_STORE << " kills survived, last generation " << held
              << ", temporary file left behind by " << leftoverTemporaries << " of them\n";
    PlayerPrefs::Close();
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PowerLossTest,
    ::testing::Values(StoreKind{"Preferences", [] { return std::unique_ptr<GenerationStore>(new PreferencesStore); }},
                      StoreKind{"SaveStore", [] { return std::unique_ptr<GenerationStore>(new SaveStore); }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
