/*
 * Passes image requests to the installed loader and keeps their cancel keys, so that OnDestroy can
 * cancel them by key.
 */
#include "framework/core/singleton/BaseBehaviour.h"

#include "framework/core/singleton/WebImageLoader.h"

namespace PXCore::Utils {

void BaseBehaviour::ImageRequest(const std::string& url, std::function<void(const std::vector<std::uint8_t>&)> callback,
                                 std::function<void(const std::string&)> failedCallback,
                                 std::function<void(float)> progressCallback, const std::string& cancelKey,
                                 double requestTimeout) {
    // The key is stored even when no loader is installed, and a repeated key is stored again.
    m_imageRequests.push_back(cancelKey);
    if (WebImageLoader* loader = WebImageLoader::Current()) {
        loader->Request(WebImageRequest{url, std::move(callback), std::move(failedCallback),
                                        std::move(progressCallback), cancelKey, requestTimeout});
    }
}

void BaseBehaviour::OnDestroy() { CancelRequests(); }

void BaseBehaviour::CancelRequests() {
    WebImageLoader* loader = WebImageLoader::Current();
    if (!loader) return;
    // The list is not emptied, so a second call cancels the same keys again.
    for (const std::string& key : m_imageRequests) loader->Cancel(key);
}

}  // namespace PXCore::Utils
