// The ghost file shipped with the sample scene is the recorder's output for the scripted route
// below. Set CELLBREAK_WRITE_SAMPLE_GHOST=1 to record it into assets/ again after changing the
// route or the recorder; otherwise the test checks that the shipped file is exactly what the
// recorder makes now.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Time.h"
#include "game/ghosts/GhostFileFormat.h"
#include "game/ghosts/GhostManager.h"
#include "game/ghosts/GhostTestSupport.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float ROUTE_SECONDS = 6.0f;
constexpr float SAMPLE_RATE = 20.0f;
constexpr int HOP_EVENT = 1;

// A weave down the sample's floor: side to side in x while running along +z.
Vector3 RoutePosition(float t) { return {2.5f * std::sin(0.9f * t), 0.0f, 1.8f * t - 5.0f}; }
Quaternion RouteHeading(float t) { return Quaternion::LookRotation({2.25f * std::cos(0.9f * t), 0.0f, 1.8f}); }

class SampleGhostFile : public ghost_testing::GhostTest {};

std::filesystem::path ShippedFile() {
    return std::filesystem::path(CELLBREAK_TEST_ASSETS) / "StreamingAssets" / "GhostData" / "Track_l0_g0";
}

TEST_F(SampleGhostFile, ShippedFileIsTheRecordingOfTheScriptedRoute) {
    GhostManager& recorder = *GhostManager::Instance();
    recorder.StartRecording(RoutePosition(0.0f), RouteHeading(0.0f), SAMPLE_RATE);
    float nextHop = 1.5f;
    while (engine::Time::timeSinceLevelLoad() < ROUTE_SECONDS) {
        Step();
        const float t = engine::Time::timeSinceLevelLoad();
        if (t >= nextHop && nextHop < ROUTE_SECONDS) {
            recorder.RecordEvent(HOP_EVENT);
            nextHop += 1.5f;
        }
        recorder.Record(RoutePosition(t), RouteHeading(t));
    }
    recorder.FinishRecording(0);
    const std::vector<std::uint8_t> recorded = ReadGhostFile("Track_l0_g0");
    ASSERT_EQ(recorded.size(), GhostFileFormat::HEADER_SIZE + 121 * GhostFileFormat::FRAME_BYTES);

    if (std::getenv("CELLBREAK_WRITE_SAMPLE_GHOST") != nullptr) {
        std::filesystem::create_directories(ShippedFile().parent_path());
        std::ofstream out(ShippedFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(recorded.data()), static_cast<std::streamsize>(recorded.size()));
        ASSERT_TRUE(out.good());
    }
    std::ifstream in(ShippedFile(), std::ios::binary);
    ASSERT_TRUE(in.good()) << ShippedFile() << " is missing";
    const std::vector<std::uint8_t> shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(shipped, recorded);

    GhostManager::GhostData run;
    GhostFileFormat::Decode(shipped, run);
    int hops = 0;
    for (const GhostFrame& frame : *run.m_frames) hops += frame.frameEvent == (1 << HOP_EVENT) ? 1 : 0;
    EXPECT_EQ(hops, 3);
}

}  // namespace
