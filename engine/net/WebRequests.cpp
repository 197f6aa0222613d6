#include "engine/net/Web.h"

// The requests both transfer back-ends start the same way; each back-end queues them (Enqueue).

namespace engine {

std::shared_ptr<WebRequest> Web::Get(std::string url) {
    return Enqueue(std::shared_ptr<WebRequest>(new WebRequest(WebRequest::Method::Get, std::move(url), {})));
}

std::shared_ptr<WebRequest> Web::Post(std::string url, WebHeaders headers) {
    return Enqueue(
        std::shared_ptr<WebRequest>(new WebRequest(WebRequest::Method::Post, std::move(url), std::move(headers))));
}

}  // namespace engine
