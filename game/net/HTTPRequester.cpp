#include "game/net/HTTPRequester.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/net/Web.h"

void HTTPRequester::PostRequest(const std::string& url, std::shared_ptr<const ServerData> dataType) {
    if (!dataType) throw std::invalid_argument("HTTPRequester: a request needs the data type of its answer");
    auto request = engine::Web::Post(url, {{"Content-Type", "application/json"}});
    s_activeWebRequest = request;
    // The data type travels with its own request, so an answer is never parsed as another's.
    request->OnDone([dataType](const engine::WebRequest& done) { Complete(done, *dataType); });
}

void HTTPRequester::Complete(const engine::WebRequest& request, const ServerData& dataType) {
    const engine::WebResult& result = request.result();
    if (result.networkError) {
        engine::Log::Error("Error While Sending: " + result.errorText);
        HTTPErrorReceived.Send(result.errorText);
        return;
    }
    const std::string body = result.bodyText();
    engine::Log::Info("Received: " + body);
    std::shared_ptr<ServerData> data;
    try {
        data = dataType.CreateFromJSON(body);
    } catch (const ServerDataError& error) {
        // An answer that is no record of the expected type is a failed request, not a crash.
        engine::Log::Error("Error While Parsing: " + std::string(error.what()));
        HTTPErrorReceived.Send(error.what());
        return;
    }
    HTTPResponseReceived.Send(std::move(data));
}
