/*
 * Drives the ghost recorder with a clock stepped at 1/60 s and checks what it keeps: samples on a
 * fixed time grid, event bits, the length of the run and the saved files. A test gives
 * StartRecording the pose at time zero, then steps the clock before calling Record, because the
 * samples that are due follow from the time that has passed. The manager is a singleton that holds
 * the run, its rate and its pending events, so one call's leftovers are visible to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ghosts/GhostFileFormat.h"
#include "game/ghosts/GhostManager.h"
#include "game/ghosts/GhostTestSupport.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float FRAME = 1.0f / 60.0f;

// A straight run along +x at 2 m/s, turning about y at 90 degrees per second.
Vector3 PathPosition(float t) { return {2.0f * t, 0.0f, 0.0f}; }
// Position and angle are both linear in t, so a sample interpolated between two supplied poses
// should match the path evaluated at the sample's own time.
Quaternion PathRotation(float t) { return Quaternion::Euler(0.0f, 90.0f * t, 0.0f); }

class GhostRecording : public ghost_testing::GhostTest {
protected:
    GhostManager& manager() { return *GhostManager::Instance(); }

    float Now() const { return engine::Time::timeSinceLevelLoad(); }

    // Starts at the current clock and feeds the path every frame for `frames` frames.
    void RecordPath(int frames, float frameRate) {
        // The clock need not read zero when recording starts, so path time is measured from here.
        const float start = Now();
        manager().StartRecording(PathPosition(0.0f), PathRotation(0.0f), frameRate);
        for (int i = 0; i < frames; ++i) {
            Step(1, FRAME);
            manager().Record(PathPosition(Now() - start), PathRotation(Now() - start));
        }
    }
};

// 75 frames of 1/60 s end at 1.25 s, so the 10 Hz grid gives samples at 0, 0.1, ..., 1.2, which is
// 13. The finishing time stays 1.25 and is not rounded down to the grid.
TEST_F(GhostRecording, SamplesFallOnTheGridInterpolatedBetweenSuppliedPoses) {
    RecordPath(75, 10.0f);  // 1.25 s of clock time
    manager().FinishRecording(1);

    const std::vector<GhostManager::Frame>& frames = manager().recordedFrames();
    ASSERT_EQ(frames.size(), 13u);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        const float t = 0.1f * static_cast<float>(k);
        EXPECT_NEAR(frames[k].position.x, PathPosition(t).x, 1e-4f);
        EXPECT_LT(Quaternion::Angle(frames[k].rotation, PathRotation(t)), 0.05f);
        EXPECT_EQ(frames[k].frameEvent, 0);
    }
    EXPECT_NEAR(manager().finishingTime(), 1.25f, 1e-4f);
}

TEST_F(GhostRecording, GridTimesBetweenFramesAreInterpolatedNotSnapped) {
    // Poses supplied only every 0.25 s; the 10 Hz grid falls between them.
    manager().StartRecording({0, 0, 0}, Quaternion::identity(), 10.0f);
    Step(15, FRAME);
    manager().Record({10, 0, 0}, Quaternion::identity());

    const std::vector<GhostManager::Frame>& frames = manager().recordedFrames();
    ASSERT_EQ(frames.size(), 3u);  // 0, 0.1, 0.2
    // x reaches 10 at 0.25 s, so 0.1 s lies 0.4 of the way there and gives 4, and 0.2 s gives 8.
    EXPECT_NEAR(frames[1].position.x, 4.0f, 1e-3f);
    EXPECT_NEAR(frames[2].position.x, 8.0f, 1e-3f);
}

TEST_F(GhostRecording, EventsBetweenSamplesGoOnTheNextSampleOnly) {
    manager().StartRecording({0, 0, 0}, Quaternion::identity(), 10.0f);
    Step(3, FRAME);
    manager().Record({1, 0, 0}, Quaternion::identity());  // 0.05 s: nothing due yet
    manager().RecordEvent(2);
    manager().RecordEvent(5);
    manager().RecordEvent(5);
    Step(12, FRAME);
    manager().Record({2, 0, 0}, Quaternion::identity());  // 0.25 s: samples at 0.1 and 0.2

    const std::vector<GhostManager::Frame>& frames = manager().recordedFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].frameEvent, 0);
    // Bits 2 and 5 give 4 + 32 = 36. The repeated 5 sets the same bit again; adding it would have
    // given 68.
    EXPECT_EQ(frames[1].frameEvent, 36);
    EXPECT_EQ(frames[2].frameEvent, 0);
    // A frame takes eight floats with the event mask last, so index 15 is the mask of frame 1.
    EXPECT_EQ(GhostManager::FramesToFloats(frames)[8 + 7], 36.0f);
}

TEST_F(GhostRecording, EventNumbersAliasOntoThirtyTwoBits) {
    struct Case {
        int recordedEvent;
        int mask;
    };
    // The bit is the event number modulo 32: 32 wraps to bit 0, 37 to bit 5 (value 32), and -1 to
    // bit 31, the sign bit, just as 31 does.
    for (const Case c : {Case{0, 1}, Case{31, INT32_MIN}, Case{32, 1}, Case{37, 32}, Case{-1, INT32_MIN}}) {
        SCOPED_TRACE(c.recordedEvent);
        manager().RecordEvent(c.recordedEvent);
        EXPECT_EQ(manager().EncodeEvents(), c.mask);
        EXPECT_EQ(manager().EncodeEvents(), 0) << "the pending list is emptied";
    }
}

TEST_F(GhostRecording, RecordDoesNothingBeforeStartRecording) {
    Step(30, FRAME);
    manager().Record({1, 2, 3}, Quaternion::identity());
    EXPECT_FALSE(manager().isRecording());
    EXPECT_TRUE(manager().recordedFrames().empty());
}

TEST_F(GhostRecording, FrameRateZeroKeepsOnlyFrameZero) {
    // With a rate of zero no later sample falls due, so only the pose given to StartRecording
    // remains.
    RecordPath(60, 0.0f);
    EXPECT_EQ(manager().recordedFrames().size(), 1u);
    EXPECT_EQ(manager().frameRate(), 0.0f);
}

TEST_F(GhostRecording, NegativeRateKeepsTheConfiguredRate) {
    RecordPath(60, -1.0f);  // 1 s at the default 30 per second: 0, 1/30, ..., 30/30
    EXPECT_EQ(manager().frameRate(), GhostManager::DEFAULT_FRAME_RATE);
    EXPECT_EQ(manager().recordedFrames().size(), 31u);
}

// Such a rate would make every sample due at once and fill memory; the run before is kept.
TEST_F(GhostRecording, ARateThatIsNotFiniteOrAboveTheCeilingIsRefused) {
    RecordPath(30, 10.0f);
    const std::size_t recorded = manager().recordedFrames().size();
    // NaN fails every ordered comparison, so a check for "greater than the ceiling" alone would
    // let it through.
    const float absurd[] = {INFINITY, NAN, 1e30f, GhostManager::MAX_FRAME_RATE * 2.0f};
    for (const float rate : absurd) {
        SCOPED_TRACE(rate);
        EXPECT_THROW(manager().StartRecording({0, 0, 0}, Quaternion::identity(), rate), std::invalid_argument);
        EXPECT_EQ(manager().recordedFrames().size(), recorded);
        EXPECT_EQ(manager().frameRate(), 10.0f);
    }
    RecordPath(6, GhostManager::MAX_FRAME_RATE);  // 0.1 s at the ceiling
    EXPECT_EQ(manager().recordedFrames().size(), static_cast<std::size_t>(GhostManager::MAX_FRAME_RATE / 10.0f) + 1);
}

TEST_F(GhostRecording, StartRecordingDropsThePreviousRunAndItsPendingEvents) {
    RecordPath(30, 10.0f);
    manager().RecordEvent(4);
    manager().StartRecording({5, 5, 5}, Quaternion::identity(), 10.0f);
    // Seven frames are about 0.117 s, just past the grid point at 0.1, so one sample joins frame
    // zero. It would carry event 4 if the pending list had survived the restart.
    Step(7, FRAME);
    manager().Record({5, 5, 5}, Quaternion::identity());

    const std::vector<GhostManager::Frame>& frames = manager().recordedFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].position, Vector3(5, 5, 5));
    EXPECT_EQ(frames[1].frameEvent, 0);
}

TEST_F(GhostRecording, FinishRecordingSavesAndKeepsRecordingSoASecondFinishSavesTheLongerRun) {
    RecordPath(30, 10.0f);  // 0.5 s: frames 0..5
    manager().FinishRecording(3);
    EXPECT_TRUE(manager().isRecording());
    for (int i = 0; i < 30; ++i) {
        Step(1, FRAME);
        // These poses use the raw clock rather than time since the start. The checks below look at
        // sizes, the run time and the manager's own frames, so the path values do not matter.
        manager().Record(PathPosition(Now()), PathRotation(Now()));
    }
    manager().FinishRecording(3);

    const std::vector<std::uint8_t> first = ReadGhostFile("Track_l3_g0");
    const std::vector<std::uint8_t> second = ReadGhostFile("Track_l3_g1");
    // 32 bytes per frame hold its eight values: 20 + 192 = 212 bytes for 6 frames and 20 + 352 =
    // 372 for 11. The second save got its own number, so the first file is still there.
    EXPECT_EQ(first.size(), 20u + 32u * 6u);
    EXPECT_EQ(second.size(), 20u + 32u * 11u);
    GhostManager::GhostData run;
    GhostFileFormat::Decode(second, run);
    EXPECT_NEAR(run.m_recordingTime, 1.0f, 1e-4f);
    EXPECT_EQ(run.m_frameRate, 10.0f);
    ASSERT_TRUE(run.m_frames.has_value());
    EXPECT_EQ(*run.m_frames, manager().recordedFrames());
}

TEST_F(GhostRecording, SavingWithoutAWritableFolderLogsTheCreateFailure) {
    // A plain file where the ghost folder should be.
    std::filesystem::remove_all(ghostFolder());
    { std::ofstream blocker(ghostFolder()); }
    engine::LogCapture log(true);
    RecordPath(6, 10.0f);
    manager().FinishRecording(1);

    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    bool found = false;
    for (const engine::LogLine& line : log.lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        found = true;
        EXPECT_TRUE(line.message.ends_with("\n Cannot create file.")) << line.message;
        EXPECT_NE(line.message.find("GhostData"), std::string::npos) << line.message;
    }
    EXPECT_TRUE(found);
}

}  // namespace
