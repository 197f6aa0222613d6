/*
 * Loads ghost files over HTTP from one-shot loopback servers and checks the run handed to the
 * callback, on success and on failure. A test starts a server, makes its root URL the
 * streaming-assets path and calls LoadGhostData, which returns before the answer is there.
 * Stepping frames and waiting for web transfers in turn then lets the callback run. A failed load
 * still calls back, with a run that has its file name but no frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Web.h"
#include "game/ghosts/GhostFileFormat.h"
#include "game/ghosts/GhostManager.h"
#include "game/ghosts/GhostTestSupport.h"
#include "game/ghosts/LoopbackFileServer.h"
#include "game/ghosts/StreamingAssets.h"

namespace {

using engine::LogLevel;

const std::vector<GhostFrame> TWO_FRAMES = {
    GhostFrame{{0, 1, 2}, {0, 0, 0, 1}, 0},
    GhostFrame{{3, 4, 5}, {0, 1, 0, 0}, 36},
};

class GhostWebLoad : public ghost_testing::GhostTest {
protected:
    // Starts the load, then runs frames until the callback fires or the transfer is long over.
    std::shared_ptr<const GhostManager::GhostData> LoadOverHttp(const std::string& fileName, int& calls) {
        std::shared_ptr<const GhostManager::GhostData> received;
        GhostManager::Instance()->LoadGhostData(fileName, [&](std::shared_ptr<const GhostManager::GhostData> run) {
            received = std::move(run);
            ++calls;
        });
        EXPECT_EQ(calls, 0) << "a web load completes on a later frame";
        // Waiting lets the transfer end, but the callback needs a frame to run in, so the two
        // alternate. The limit of ten rounds, each waiting up to 5 s, keeps a lost callback from
        // hanging the test.
        for (int frame = 0; frame < 10 && calls == 0; ++frame) {
            Step();
            engine::Web::WaitAll(std::chrono::seconds(5));
        }
        // One more frame would expose a second call of the callback, which the tests rule out by
        // expecting calls to be 1.
        Step();
        return received;
    }

    // Built from the byte range, so zero bytes in the encoded file are kept.
    static std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
};

TEST_F(GhostWebLoad, FetchesTheGhostFileUnderAUrlRoot) {
    ghost_testing::LoopbackFileServer server(200, AsText(GhostFileFormat::Encode(0.1f, 10.0f, TWO_FRAMES)));
    StreamingAssets::OverridePath(server.rootUrl());

    int calls = 0;
    const auto run = LoadOverHttp("Track_l2_g1", calls);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(server.requestLine(), "GET /data/GhostData/Track_l2_g1 HTTP/1.1");
    EXPECT_EQ(run->m_fileName, "Track_l2_g1");
    EXPECT_FLOAT_EQ(run->m_recordingTime, 0.1f);
    EXPECT_FLOAT_EQ(run->m_frameRate, 10.0f);
    ASSERT_TRUE(run->m_frames.has_value());
    EXPECT_EQ(*run->m_frames, TWO_FRAMES);
}

TEST_F(GhostWebLoad, LoadsInFlightTogetherEachCallTheirOwnCallback) {
    ghost_testing::LoopbackFileServer first(200, AsText(GhostFileFormat::Encode(1.0f, 10.0f, TWO_FRAMES)));
    ghost_testing::LoopbackFileServer second(200, AsText(GhostFileFormat::Encode(2.0f, 10.0f, {})));
    std::vector<std::string> received;
    StreamingAssets::OverridePath(first.rootUrl());
    GhostManager::Instance()->LoadGhostData("Track_l1_g0", [&](std::shared_ptr<const GhostManager::GhostData> run) {
        received.push_back("first " + run->m_fileName + " " + std::to_string(run->m_frames->size()));
    });
    // Each server answers one request, so two loads need two servers. Changing the path while the
    // first load is pending also shows that it keeps the URL it started with.
    StreamingAssets::OverridePath(second.rootUrl());
    GhostManager::Instance()->LoadGhostData("Track_l1_g1", [&](std::shared_ptr<const GhostManager::GhostData> run) {
        received.push_back("second " + run->m_fileName + " " + std::to_string(run->m_frames->size()));
    });
    for (int frame = 0; frame < 10 && received.size() < 2; ++frame) {
        Step();
        engine::Web::WaitAll(std::chrono::seconds(5));
    }
    Step();
    // The two loads may finish in either order.
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<std::string>{"first Track_l1_g0 2", "second Track_l1_g1 0"}));
}

TEST_F(GhostWebLoad, AFailedAnswerReadsAsNoBytesAndHandsBackOnlyTheName) {
    ghost_testing::LoopbackFileServer server(404, "not here");
    StreamingAssets::OverridePath(server.rootUrl());
    engine::LogCapture log(true);

    int calls = 0;
    const auto run = LoadOverHttp("Track_l2_g0", calls);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->m_fileName, "Track_l2_g0");
    EXPECT_EQ(run->m_recordingTime, 0.0f);
    // No value here means that nothing could be read; a file with zero frames gives an empty list
    // instead, as in the test above.
    EXPECT_FALSE(run->m_frames.has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "HTTP status 404\n Cannot read from file."));
}

TEST_F(GhostWebLoad, ARefusedConnectionReadsAsNoBytes) {
    std::string rootUrl;
    {
        // The server is built only to obtain a port number; leaving the block closes it, so
        // nothing listens there when the load starts.
        ghost_testing::LoopbackFileServer closed(200, "");
        rootUrl = closed.rootUrl();
    }
    StreamingAssets::OverridePath(rootUrl);
    engine::LogCapture log(true);

    int calls = 0;
    const auto run = LoadOverHttp("Track_l2_g0", calls);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->m_frames.has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\n Cannot read from file."));
}

}  // namespace
