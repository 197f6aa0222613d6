/*
 * Sends requests through the static HTTP requester, most of them to a server on the loopback
 * interface, and checks whether an answer or an error is announced. A test subscribes a Listener,
 * sends a request with a prototype data object, waits for the web layer and then reads what the
 * Listener collected. The Listener has to exist before the wait, as it gathers only what is
 * announced while it is subscribed. The last tests call the JSON parsing and the airplane-mode
 * check directly, with no request at all.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/Web.h"
#include "engine/net/LocalHttpServer.h"
#include "game/net/HTTPRequester.h"
#include "game/net/NetworkSettings.h"
#include "support/HeadlessFixture.h"

namespace {

using namespace std::chrono_literals;
using engine::testing::ClosedPort;
using engine::testing::LocalHttpServer;

// The defaults 7 and "nobody" let a test tell a field that the answer left out from one that was
// filled, even with 0 or an empty text.
struct ScoreData : ServerDataOf<ScoreData> {
    int score = 7;
    std::string player = "nobody";
    void Reflect(engine::Fields& f) override {
        f("score", score);
        f("player", player);
    }
};

// Shares no field with ScoreData, so the type of an answer shows which request's prototype it was
// built from.
struct ErrorData : ServerDataOf<ErrorData> {
    std::string error;
    int code = 0;
    void Reflect(engine::Fields& f) override {
        f("error", error);
        f("code", code);
    }
};

// Collects what the requester announces.
class Listener {
public:
    // The delegates hold this object's address, which is why copying is deleted below: a copy
    // would not be subscribed itself.
    Listener() {
        HTTPRequester::HTTPResponseReceived.Subscribe(HTTPRequester::ServerDataDelegate::Bind(this, &Listener::OnData));
        HTTPRequester::HTTPErrorReceived.Subscribe(HTTPRequester::StringDelegate::Bind(this, &Listener::OnError));
    }
    // The events are static and outlive the test, so a binding left behind would call a dead
    // Listener later. Delegates bound afresh to the same object and method stand for the ones
    // subscribed above.
    ~Listener() {
        HTTPRequester::HTTPResponseReceived.Unsubscribe(
            HTTPRequester::ServerDataDelegate::Bind(this, &Listener::OnData));
        HTTPRequester::HTTPErrorReceived.Unsubscribe(HTTPRequester::StringDelegate::Bind(this, &Listener::OnError));
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    void OnData(std::shared_ptr<ServerData> data) { answers.push_back(std::move(data)); }
    void OnError(std::string text) { errors.push_back(std::move(text)); }

    std::vector<std::shared_ptr<ServerData>> answers;
    std::vector<std::string> errors;
};

class HTTPRequesterTest : public testing_support::HeadlessTest {
protected:
    void TearDown() override {
        engine::Web::Shutdown();
        HeadlessTest::TearDown();
    }
    // A failed ASSERT returns from this helper only, not from the calling test. After a 10 s
    // timeout the test goes on, so the size checks that follow are what guards the access to
    // front().
    static void WaitForAnswers() { ASSERT_TRUE(engine::Web::WaitAll(10s)); }
};

TEST_F(HTTPRequesterTest, PostsJsonContentTypeWithoutBodyAndParsesTheAnswer) {
    LocalHttpServer server(LocalHttpServer::Response(200, "OK", R"({"score": 42, "player": "ada"})"));
    Listener listener;
    engine::LogCapture log(true);
    HTTPRequester::PostRequest(server.url("/scores"), std::make_shared<ScoreData>());
    WaitForAnswers();
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_TRUE(listener.errors.empty());
    // The event hands out the base type; null here would mean that the answer was built as another
    // type than the prototype's.
    const auto* score = dynamic_cast<const ScoreData*>(listener.answers.front().get());
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->score, 42);
    EXPECT_EQ(score->player, "ada");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, R"(Received: {"score": 42, "player": "ada"})"));
    const std::string request = server.receivedRequest();
    // With a start position of 0, rfind can match at the very beginning only, which makes this a
    // prefix check.
    EXPECT_EQ(request.rfind("POST /scores HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Content-Type: application/json\r\n"), std::string::npos) << request;
    // A POST without a body may leave the length out or give it as 0; both pass, while another
    // length fails.
    EXPECT_EQ(request.find("Content-Length: ") == std::string::npos ||
                  request.find("Content-Length: 0\r\n") != std::string::npos,
              true)
        << request;
}

TEST_F(HTTPRequesterTest, OfflineRaisesOnlyTheErrorWithTheLoggedText) {
    Listener listener;
    engine::LogCapture log(true);
    // Nothing listens on this port, so the connection itself fails and there is no HTTP status or
    // body to report.
    HTTPRequester::PostRequest("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", std::make_shared<ScoreData>());
    WaitForAnswers();
    EXPECT_TRUE(listener.answers.empty());
    ASSERT_EQ(listener.errors.size(), 1u);
    EXPECT_FALSE(listener.errors.front().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error While Sending: " + listener.errors.front()));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Received: "));
}

TEST_F(HTTPRequesterTest, ServerErrorStatusWithJsonBodyIsAnAnswer) {
    // A 500 is still a completed exchange: with a JSON body it is announced as an answer, and the
    // receiver learns of the failure from the fields.
    LocalHttpServer server(LocalHttpServer::Response(500, "Internal Server Error", R"({"error": "boom", "code": 17})"));
    Listener listener;
    engine::LogCapture log(true);
    HTTPRequester::GetData(server.url(), std::make_shared<ErrorData>());
    WaitForAnswers();
    EXPECT_TRUE(listener.errors.empty());
    ASSERT_EQ(listener.answers.size(), 1u);
    const auto* answer = dynamic_cast<const ErrorData*>(listener.answers.front().get());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->error, "boom");
    EXPECT_EQ(answer->code, 17);
}

TEST_F(HTTPRequesterTest, OverlappingRequestsEachReportTheirOwnAnswer) {
    LocalHttpServer scores(LocalHttpServer::Response(200, "OK", R"({"score": 3})"));
    LocalHttpServer failures(LocalHttpServer::Response(503, "Unavailable", R"({"code": 9})"));
    Listener listener;
    engine::LogCapture log(true);
    // Both requests start before either is waited for, so each has to keep its own prototype and
    // not one shared between them.
    HTTPRequester::HTTPRequest(scores.url(), std::make_shared<ScoreData>());
    HTTPRequester::HTTPRequest(failures.url(), std::make_shared<ErrorData>());
    WaitForAnswers();
    ASSERT_EQ(listener.answers.size(), 2u);
    int scoresSeen = 0;
    int failuresSeen = 0;
    // The answers may come in either order, so they are told apart by type and counted; one of
    // each shows that none was lost or doubled.
    for (const auto& answer : listener.answers) {
        if (const auto* score = dynamic_cast<const ScoreData*>(answer.get())) {
            EXPECT_EQ(score->score, 3);
            ++scoresSeen;
        } else if (const auto* failure = dynamic_cast<const ErrorData*>(answer.get())) {
            EXPECT_EQ(failure->code, 9);
            ++failuresSeen;
        }
    }
    EXPECT_EQ(scoresSeen, 1);
    EXPECT_EQ(failuresSeen, 1);
}

TEST_F(HTTPRequesterTest, AnswerThatIsNotJsonIsReportedAsAnError) {
    LocalHttpServer server(LocalHttpServer::Response(502, "Bad Gateway", "<html>bad gateway</html>", "text/html"));
    Listener listener;
    engine::LogCapture log(true);
    HTTPRequester::PostRequest(server.url(), std::make_shared<ScoreData>());
    WaitForAnswers();
    EXPECT_TRUE(listener.answers.empty());
    ASSERT_EQ(listener.errors.size(), 1u);
    // The raw text is logged as received even though it cannot be parsed, so this outcome leaves
    // both an Info and an Error line.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Received: <html>bad gateway</html>"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not JSON"));
}

TEST_F(HTTPRequesterTest, MissingDataTypeIsRefused) {
    // The refusal is thrown by the call itself, so there is nothing to wait for.
    EXPECT_THROW(HTTPRequester::PostRequest("http://127.0.0.1:1/", nullptr), std::invalid_argument);
}

TEST(ServerDataTest, KeysFillSameNamedFieldsAndOthersKeepDefaults) {
    // Neither key matches: "level" names no field, and "Score" differs from "score" in case.
    // Unmatched keys are passed over without an error.
    const auto onlyUnknown = ScoreData{}.CreateFromJSON(R"({"level": 3, "Score": 99})");
    const auto* score = dynamic_cast<const ScoreData*>(onlyUnknown.get());
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->score, 7);
    EXPECT_EQ(score->player, "nobody");

    const auto partial =
        std::static_pointer_cast<ScoreData>(HTTPRequester::ParseData(R"({"player": "bo"})", ScoreData{}));
    EXPECT_EQ(partial->score, 7);
    EXPECT_EQ(partial->player, "bo");
}

TEST(ServerDataTest, MalformedAnswersThrowServerDataError) {
    const ScoreData prototype;
    // Three failures share one exception type: text that breaks off, valid JSON that is not an
    // object, and a value that does not fit the int field.
    EXPECT_THROW(prototype.CreateFromJSON("{"), ServerDataError);
    EXPECT_THROW(prototype.CreateFromJSON("[1, 2]"), ServerDataError);
    EXPECT_THROW(prototype.CreateFromJSON(R"({"score": "many"})"), ServerDataError);
}

TEST(NetworkSettingsTest, AirplaneModeFollowsTheEngineReachability) {
    engine::Web::OverrideReachability(engine::NetworkReachability::NotReachable);
    EXPECT_TRUE(PXCore::Network::NetworkSettings::IsAirplaneMode());
    engine::Web::OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(PXCore::Network::NetworkSettings::IsAirplaneMode());
    // The override outlasts the calls above, so it is lifted here to keep a forced state out of
    // later tests.
    engine::Web::OverrideReachability(std::nullopt);
}

}  // namespace
