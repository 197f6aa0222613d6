/*
 * Exercises the Web request API against real loopback sockets. A test creates a request, sets its
 * options and callback, then drives it with Web::Poll or Web::WaitAll until it is done and reads
 * the result. Failures to get an answer, such as a refused connection, a time-out or an abort, set
 * networkError, while an HTTP error status counts as an answer. Active requests are shared state
 * in Web, so the fixture shuts it down after each test.
 */
#include "engine/net/Web.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using engine::testing::ClosedPort;
using engine::testing::LocalHttpServer;
using engine::testing::SilentListener;

class WebTest : public ::testing::Test {
protected:
    // A test may end with requests still running, as the WaitAll time-out test does; this keeps
    // them out of the next one.
    void TearDown() override { Web::Shutdown(); }

    // A real socket is involved, so the loop sleeps a little between frames; bounded so a hang fails.
    static bool PollUntilDone(const WebRequest& request, int maxFrames = 10'000) {
        // A request that is already done returns true without another poll. With 10,000 frames of
        // at least 1 ms each, a stuck request fails after ten seconds or somewhat more.
        for (int frame = 0; frame < maxFrames && !request.isDone(); ++frame) {
            Web::Poll();
            std::this_thread::sleep_for(1ms);
        }
        return request.isDone();
    }
};

std::string Lowercase(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST_F(WebTest, PostSendsCallerHeaderAndAnEmptyBody) {
    LocalHttpServer server(LocalHttpServer::Response(200, "OK", R"({"ok":true})"));
    auto request = Web::Post(server.url("/score"), {{"Content-Type", "application/json"}});
    ASSERT_TRUE(PollUntilDone(*request));

    // Waits for the server thread, so it comes after the request has finished.
    const std::string sent = server.receivedRequest();
    // With start position 0, rfind can match only at the very beginning, which makes this a prefix
    // test.
    EXPECT_EQ(sent.rfind("POST /score HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << sent;
    // Header names are case-insensitive, so this check does not depend on how the client spells
    // the name.
    EXPECT_NE(Lowercase(sent).find("\r\ncontent-length: 0\r\n"), std::string::npos) << sent;
    EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4), "") << "nothing may follow the headers";

    const WebResult& result = request->result();
    EXPECT_FALSE(result.networkError) << result.errorText;
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(result.bodyText(), R"({"ok":true})");
}

TEST_F(WebTest, ServerErrorStatusIsAnAnswerNotANetworkError) {
    LocalHttpServer server(LocalHttpServer::Response(500, "Internal Server Error", R"({"error":"boom"})"));
    auto request = Web::Post(server.url(), {{"Content-Type", "application/json"}});
    ASSERT_TRUE(PollUntilDone(*request));

    EXPECT_FALSE(request->result().networkError);
    // The error text is for failures without an answer; the server's own message stays in the
    // body.
    EXPECT_TRUE(request->result().errorText.empty());
    EXPECT_EQ(request->result().httpStatus, 500);
    EXPECT_EQ(request->result().bodyText(), R"({"error":"boom"})");
}

TEST_F(WebTest, RefusedConnectionIsANetworkErrorWithoutStatus) {
    auto request = Web::Post("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", {});
    ASSERT_TRUE(PollUntilDone(*request));

    EXPECT_TRUE(request->result().networkError);
    EXPECT_FALSE(request->result().errorText.empty());
    // Status 0 means that no HTTP answer arrived.
    EXPECT_EQ(request->result().httpStatus, 0);
    EXPECT_TRUE(request->result().body.empty());
}

TEST_F(WebTest, GetReturnsBinaryBodyByteForByte) {
    // The explicit length of 12 is needed because the text contains zero bytes and would otherwise
    // end at the first one. A hex escape takes in all hex digits after it, so the final \x00 works
    // only because g is not one.
    const std::string bytes("\x00\x01\xff\x7f\r\n\x00ghost", 12);
    LocalHttpServer server(LocalHttpServer::Response(200, "OK", bytes, "application/octet-stream"));
    auto request = Web::Get(server.url("/GhostData/Track_l1_g0"));
    ASSERT_TRUE(PollUntilDone(*request));

    EXPECT_EQ(server.receivedRequest().rfind("GET /GhostData/Track_l1_g0 HTTP/1.1\r\n", 0), 0u);
    const std::vector<std::uint8_t> expected(bytes.begin(), bytes.end());
    EXPECT_EQ(request->result().body, expected);
    EXPECT_EQ(request->result().httpStatus, 200);
}

TEST_F(WebTest, SilentServerTimesOutAsNetworkError) {
    // The connection opens but no answer ever comes, so the 150 ms limit is what ends the request.
    SilentListener listener;
    auto request = Web::Get("http://127.0.0.1:" + std::to_string(listener.port()) + "/");
    request->SetTimeout(150ms);
    ASSERT_TRUE(PollUntilDone(*request));

    EXPECT_TRUE(request->result().networkError);
    EXPECT_NE(Lowercase(request->result().errorText).find("timed out"), std::string::npos)
        << request->result().errorText;
    EXPECT_EQ(request->result().httpStatus, 0);
    // Options belong to a request that is still open; changing the time-out of a finished one
    // throws.
    EXPECT_THROW(request->SetTimeout(1s), std::logic_error);
}

TEST_F(WebTest, CallbackRunsOnceFromPollWithTheFinishedRequest) {
    LocalHttpServer server(LocalHttpServer::Response(200, "OK", "hi"));
    auto request = Web::Get(server.url());
    int calls = 0;
    long statusSeen = -1;
    request->OnDone([&](const WebRequest& done) {
        ++calls;
        statusSeen = done.result().httpStatus;
    });
    EXPECT_EQ(calls, 0) << "creating a request must not complete it";
    ASSERT_TRUE(PollUntilDone(*request));
    // Further polls must not repeat the callback, and by the end the finished request no longer
    // counts as active.
    for (int frame = 0; frame < 5; ++frame) {
        Web::Poll();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(statusSeen, 200);
    EXPECT_EQ(Web::ActiveCount(), 0u);
}

TEST_F(WebTest, ACompletionThatThrowsIsLoggedAndTheOtherCompletionsStillRun) {
    // Both fail in the first poll (a refused protocol), so their completions come in one poll.
    auto broken = Web::Get("file:///etc/hostname");
    auto fine = Web::Get("file:///etc/hosts");
    broken->OnDone([](const WebRequest&) { throw std::runtime_error("bad record"); });
    int fineCalls = 0;
    fine->OnDone([&](const WebRequest&) { ++fineCalls; });

    // Capturing must start before the first poll, because the completions run and log inside it.
    LogCapture log(true);
    EXPECT_NO_THROW(PollUntilDone(*broken));
    // The earlier poll has normally finished this request as well. What matters is that the
    // exception from the first completion did not keep the second from running.
    EXPECT_TRUE(PollUntilDone(*fine));
    EXPECT_EQ(fineCalls, 1);
    // Comparing the whole list also proves that nothing else was logged.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Error,
                                                  "Exception in the completion of the web request to "
                                                  "file:///etc/hostname: bad record"}}));
}

TEST_F(WebTest, AbortAndShutdownFinishRequestsWithoutCallbacks) {
    // No answer ever comes from this listener, so the three requests stay open until they are
    // aborted or shut down.
    SilentListener listener;
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.port()) + "/";
    auto aborted = Web::Get(url);
    auto running = Web::Get(url);
    auto pending = Web::Get(url);
    bool called = false;
    for (const auto& request : {aborted, running, pending}) {
        request->OnDone([&](const WebRequest&) { called = true; });
    }
    Web::Poll();
    Web::Poll();
    // Abort finishes the request at once, without another poll.
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_TRUE(aborted->result().networkError);
    EXPECT_EQ(aborted->result().errorText, "Request aborted");

    Web::Shutdown();
    EXPECT_TRUE(running->isDone());
    EXPECT_TRUE(pending->isDone());
    EXPECT_EQ(Web::ActiveCount(), 0u);
    // Polling after Shutdown is allowed and must not deliver a late callback.
    Web::Poll();
    EXPECT_FALSE(called);
}

TEST_F(WebTest, OversizedBodyFailsTheRequest) {
    LocalHttpServer server(LocalHttpServer::Response(200, "OK", std::string(5000, 'x')));
    auto request = Web::Get(server.url());
    // The body of 5000 bytes exceeds this limit, so the request fails, and whatever was kept must
    // stay within 1000 bytes.
    request->SetMaxBodyBytes(1000);
    ASSERT_TRUE(PollUntilDone(*request));

    EXPECT_TRUE(request->result().networkError);
    EXPECT_NE(request->result().errorText.find("larger than 1000 bytes"), std::string::npos);
    EXPECT_LE(request->result().body.size(), 1000u);
}

TEST_F(WebTest, OnlyWebProtocolsAreFetched) {
    auto request = Web::Get("file:///etc/hostname");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_TRUE(request->result().networkError);
    // No file content may reach the result, even where the file exists.
    EXPECT_TRUE(request->result().body.empty());
}

TEST_F(WebTest, HeaderThatWouldInjectLinesIsRejected) {
    // The first value contains a line break and would add a second header to the request. The
    // other two names, one with a space and one empty, are not valid header names.
    const WebHeaders injected[] = {
        {{"Content-Type", "application/json\r\nX-Admin: 1"}},
        {{"Bad Name", "x"}},
        {{"", "x"}},
    };
    for (const auto& headers : injected) {
        // The exception comes from Post itself, before the request is registered, so no server is
        // needed and the active count stays 0.
        EXPECT_THROW(Web::Post("http://127.0.0.1/", headers), std::invalid_argument) << headers[0].first;
    }
    EXPECT_EQ(Web::ActiveCount(), 0u);
}

TEST_F(WebTest, WaitAllDrivesRequestsToCompletion) {
    LocalHttpServer first(LocalHttpServer::Response(200, "OK", "1"));
    LocalHttpServer second(LocalHttpServer::Response(404, "Not Found", "2"));
    auto a = Web::Get(first.url());
    auto b = Web::Get(second.url());
    // WaitAll does the polling itself, so no frame loop is needed. The 404 counts as completed
    // like the 200.
    ASSERT_TRUE(Web::WaitAll(10s));
    EXPECT_EQ(a->result().bodyText(), "1");
    EXPECT_EQ(b->result().httpStatus, 404);
}

TEST_F(WebTest, WaitAllGivesUpAtItsTimeOut) {
    SilentListener listener;
    auto request = Web::Get("http://127.0.0.1:" + std::to_string(listener.port()) + "/");
    // Running out of time returns false but leaves the request open; it is neither aborted nor
    // marked as failed.
    EXPECT_FALSE(Web::WaitAll(50ms));
    EXPECT_FALSE(request->isDone());
}

}  // namespace
}  // namespace engine
