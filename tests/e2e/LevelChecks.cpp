// Every level a player can reach is finished by autoplay along its route: the campaign with the
// default seed and with five more, a fixed sample of the endless levels past it, and every stage
// part on its own. Each check is split into runs of a few levels, so that ctest plays them side by
// side; under the sanitizers, where a level takes about fifteen times longer, the campaign check
// plays its first half, the seeded checks their first run and the endless check five levels.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/ProgramRun.h"

namespace {

#ifdef CELLBREAK_SHORT_LEVEL_CHECKS
constexpr bool kShortChecks = true;
#else
constexpr bool kShortChecks = false;
#endif

constexpr int kCampaignRun = 5;
constexpr int kShortCampaign = 30;
constexpr int kShortEndless = 5;
constexpr int kSeededRun = 10;
constexpr int kPartsPerRun = 10;
constexpr int kSeeds[] = {1, 2, 3, 5, 7};

// Levels past the campaign, as runs of consecutive numbers, and every number that ever failed.
struct LevelRun {
    int first;
    int count;
    int seed;  // 0: the program's own default seed
};
constexpr LevelRun kEndlessSample[] = {
    {60, 10, 0},  {80, 10, 0},  {100, 10, 0}, {120, 10, 0}, {140, 10, 0},
    {160, 10, 0}, {180, 10, 0}, {200, 10, 0}, {240, 10, 0}, {1000, 10, 0},
};
constexpr int kOnceFailed[] = {67, 70, 158, 172, 178, 220, 231, 249};

std::filesystem::path Assets() { return CELLBREAK_TEST_ASSETS; }

nlohmann::json ReadJson(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

int CampaignLength() { return static_cast<int>(ReadJson(Assets() / "Stages" / "Levels.asset.json")["levels"].size()); }

std::vector<LevelRun> Runs(int first, int end, int length, int seed) {
    std::vector<LevelRun> runs;
    for (int level = first; level < end; level += length) runs.push_back({level, std::min(length, end - level), seed});
    return runs;
}

std::string RunName(const LevelRun& run) {
    std::string name = "Levels" + std::to_string(run.first) + "To" + std::to_string(run.first + run.count - 1);
    return run.seed ? name + "Seed" + std::to_string(run.seed) : name;
}

std::string NameOf(const ::testing::TestParamInfo<LevelRun>& info) { return RunName(info.param); }

// A private data folder per run, so that each starts from its own level and nothing of another.
class ScratchData {
public:
    ScratchData() {
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() / ("cellbreak-levels-" + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchData() { std::filesystem::remove_all(m_path); }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Plays `run` and expects a "complete" line for each of its levels.
void ExpectEveryLevelComplete(const LevelRun& run) {
    const ScratchData data;
    std::string arguments = "--headless --autoplay --level " + std::to_string(run.first) + " --levels " +
                            std::to_string(run.count) + " --data-dir " + data.path().string();
    if (run.seed) arguments += " --seed " + std::to_string(run.seed);
    const e2e::ProgramRun result = e2e::RunCellbreak(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    for (int level = run.first; level < run.first + run.count; ++level)
        EXPECT_NE(result.output.find("level " + std::to_string(level) + ": complete in "), std::string::npos)
            << "level " << level << "\n"
            << result.output;
    EXPECT_NE(result.output.find(std::to_string(run.count) + " passed, 0 failed"), std::string::npos) << result.output;
}

class CampaignCheck : public ::testing::TestWithParam<LevelRun> {};

TEST_P(CampaignCheck, EveryLevelIsFinishedByItsRoute) { ExpectEveryLevelComplete(GetParam()); }

std::vector<LevelRun> CampaignRuns() {
    const int end = kShortChecks ? std::min(kShortCampaign, CampaignLength()) : CampaignLength();
    return Runs(0, end, kCampaignRun, 0);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignCheck, ::testing::ValuesIn(CampaignRuns()), NameOf);

// The seed changes the prisoners' random choices, the guards' choice of target and so every
// fight: a level that is finished only with the default seed is finished by luck.
std::vector<LevelRun> SeededRuns() {
    std::vector<LevelRun> runs;
    for (const int seed : kSeeds)
        for (const LevelRun& run : Runs(0, kShortChecks ? kSeededRun : CampaignLength(), kSeededRun, seed))
            runs.push_back(run);
    return runs;
}

class SeededCampaignCheck : public ::testing::TestWithParam<LevelRun> {};

TEST_P(SeededCampaignCheck, EveryLevelIsFinishedByItsRoute) { ExpectEveryLevelComplete(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Seeds, SeededCampaignCheck, ::testing::ValuesIn(SeededRuns()), NameOf);

// Levels past the campaign are built from the difficulty tiers, seeded by their number.
std::vector<LevelRun> EndlessRuns() {
    if (kShortChecks) return {{kEndlessSample[0].first, kShortEndless, 0}};
    std::vector<LevelRun> runs(std::begin(kEndlessSample), std::end(kEndlessSample));
    for (const int level : kOnceFailed) runs.push_back({level, 1, 0});
    return runs;
}

class EndlessLevelCheck : public ::testing::TestWithParam<LevelRun> {};

TEST_P(EndlessLevelCheck, EveryLevelIsFinishedByItsRoute) {
    ASSERT_GE(GetParam().first, CampaignLength()) << "the sample is of levels past the campaign";
    ExpectEveryLevelComplete(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Endless, EndlessLevelCheck, ::testing::ValuesIn(EndlessRuns()), NameOf);

// Every stage part but the start and the finish, each as a level of its own.
std::vector<std::string> StageParts() {
    std::vector<std::string> parts;
    for (const auto& entry : std::filesystem::directory_iterator(Assets() / "Scenes" / "Stages")) {
        const std::string file = entry.path().filename().string();
        const std::string name = file.substr(0, file.find('.'));
        if (name != "Start" && name != "Finish") parts.push_back(name);
    }
    std::sort(parts.begin(), parts.end());
    return parts;
}

std::vector<LevelRun> PartRuns() { return Runs(0, static_cast<int>(StageParts().size()), kPartsPerRun, 0); }

// The shipped content with a level list of one level per stage part, everything else linked in.
class StagePartCheck : public ::testing::TestWithParam<LevelRun> {
protected:
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(Assets()))
            if (entry.path().filename() != "Stages")
                std::filesystem::create_directory_symlink(entry.path(), m_assets.path() / entry.path().filename());
        std::filesystem::create_directory(m_assets.path() / "Stages");
        for (const auto& entry : std::filesystem::directory_iterator(Assets() / "Stages"))
            if (entry.path().filename() != "Levels.asset.json")
                std::filesystem::create_symlink(entry.path(), m_assets.path() / "Stages" / entry.path().filename());
        nlohmann::json levels = nlohmann::json::array();
        for (const std::string& part : m_parts)
            levels.push_back({{"scenes", nlohmann::json::array({{{"m_name", "Stages/" + part}}})}});
        std::ofstream(m_assets.path() / "Stages" / "Levels.asset.json")
            << nlohmann::json{{"type", "MultiSceneListData"}, {"levels", levels}}.dump(1);
    }

    ScratchData m_assets;
    std::vector<std::string> m_parts = StageParts();
};

TEST_P(StagePartCheck, EveryPartIsFinishedByItsRoute) {
    const LevelRun run = GetParam();
    for (int level = run.first; level < run.first + run.count; ++level) {
        const ScratchData data;
        const e2e::ProgramRun result =
            e2e::RunCellbreak("--headless --autoplay --levels 1 --level " + std::to_string(level) + " --assets " +
                              m_assets.path().string() + " --data-dir " + data.path().string());
        EXPECT_NE(result.output.find("level " + std::to_string(level) + ": complete in "), std::string::npos)
            << "stage part " << m_parts[static_cast<std::size_t>(level)] << " is not finished by its route\n"
            << result.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, StagePartCheck, ::testing::ValuesIn(PartRuns()), NameOf);

}  // namespace
