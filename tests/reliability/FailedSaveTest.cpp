#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/ui/PopUpBase.h"
#include "reliability/ReliabilitySupport.h"
#include "support/ShippedGameFixture.h"

namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Under a file-size limit a write fails with EFBIG; the game must not die of the signal the
// limit sends, and a save failing the same way every time is one line, not one per save.
TEST(FailedSaveTest, UnderAFileSizeLimitTheGamePlaysOnAndSaysItOnce) {
    reliability::ScratchDir scratch("file-size-limit");
    const auto dataDir = scratch.path() / "data";
    const reliability::ProgramRun run =
        reliability::RunCellbreak("--headless --autoplay --levels 3 --data-dir " + dataDir.string(), "ulimit -f 0");
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("3 passed, 0 failed"), std::string::npos) << "the notice was dismissed\n" << run.output;
    EXPECT_EQ(Count(run.output, "[error] PlayerPrefs: cannot save " + (dataDir / "prefs.json").string() + ": "), 1u)
        << run.output;
    EXPECT_EQ(Count(run.output, "File too large"), 1u) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dataDir / "prefs.json"));
}

std::vector<std::string> ShownInfoTexts() {
    std::vector<std::string> texts;
    for (auto* popup : engine::World::Get().FindObjectsOfType<PXCore::UI::PopUpBase>())
        for (auto* text : popup->gameObject().GetComponentsInChildren<engine::Text>(true))
            if (text->gameObject().name() == "Body") texts.push_back(text->text());
    return texts;
}

class FailedSaveNoticeTest : public testing_support::ShippedGameTest {};

TEST_F(FailedSaveNoticeTest, ThePlayerIsToldOnceWhyProgressCannotBeSaved) {
    LoadScene("Main");
    Step(2);
    // A folder where the store goes: every save fails, and root cannot get around it either.
    std::filesystem::create_directories(dataDir() / "prefs.json" / "occupied");
    engine::LogCapture capture{true};
    for (int level = 1; level <= 3; ++level) {
        PXCore::Pallix::SetInt("progress_manager_level", level);
        PXCore::Pallix::Save();
        Step(2);
    }
    EXPECT_EQ(ShownInfoTexts(), std::vector<std::string>{"Progress can't be saved: Is a directory"});
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
