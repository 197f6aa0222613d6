#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PXCore::Utils {

// One request for an image from the web, as behaviours hand it to the loader.
struct WebImageRequest {
    std::string url;
    std::function<void(const std::vector<std::uint8_t>& imageBytes)> loaded;
    std::function<void(const std::string& error)> failed;
    std::function<void(float progress)> progress;
    std::string cancelKey;
    double requestTimeout = -1.0;  // seconds; negative leaves the loader's default
};

// Where web-image requests go. The platform installs a loader; until one is installed requests are
// dropped and cancellations do nothing, so behaviours never need to check.
class WebImageLoader {
public:
    virtual ~WebImageLoader() = default;
    virtual void Request(WebImageRequest request) = 0;
    virtual void Cancel(const std::string& cancelKey) = 0;

    static void Install(std::shared_ptr<WebImageLoader> loader);
    // The installed loader, or nullptr.
    static WebImageLoader* Current();
};

}  // namespace PXCore::Utils
