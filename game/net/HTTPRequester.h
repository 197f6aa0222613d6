#pragma once

#include <memory>
#include <string>

#include "engine/net/WebRequest.h"
#include "framework/core/events/Event.h"
#include "framework/core/events/Handler.h"
#include "game/net/ServerData.h"

// Posts to a caller's address without blocking the game and announces the answer, parsed into the
// caller's data type, or the failure to reach the server. Several requests may be in flight: each
// one reports its own answer, parsed with the data type it was sent with.
class HTTPRequester {
public:
    using ServerDataDelegate = PXCore::Handler<std::shared_ptr<ServerData>>;
    using StringDelegate = PXCore::Handler<std::string>;

    static inline PXCore::Event<ServerDataDelegate> HTTPResponseReceived{"HTTPRequester::HTTPResponseReceived"};
    static inline PXCore::Event<StringDelegate> HTTPErrorReceived{"HTTPRequester::HTTPErrorReceived"};

    // A POST with "Content-Type: application/json" and no body; dataType decides how the answer
    // is parsed. Throws std::invalid_argument for a missing data type.
    static void PostRequest(const std::string& url, std::shared_ptr<const ServerData> dataType);
    static void GetData(const std::string& url, std::shared_ptr<const ServerData> serverDataType) {
        PostRequest(url, std::move(serverDataType));
    }
    static void HTTPRequest(const std::string& url, std::shared_ptr<const ServerData> serverDataType) {
        PostRequest(url, std::move(serverDataType));
    }
    static std::shared_ptr<ServerData> ParseData(const std::string& json, const ServerData& type) {
        return type.CreateFromJSON(json);
    }

    // The request sent most recently, or null before the first.
    static std::shared_ptr<engine::WebRequest> ActiveRequest() { return s_activeWebRequest; }

private:
    static void Complete(const engine::WebRequest& request, const ServerData& dataType);

    static inline std::shared_ptr<engine::WebRequest> s_activeWebRequest;
};
