#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ComponentBase.h"

namespace PXCore::Utils {

// Base of every framework component: remembers the web-image requests it started so that they are
// cancelled when it goes away.
class BaseBehaviour : public engine::Behaviour {
public:
    void ImageRequest(const std::string& url, std::function<void(const std::vector<std::uint8_t>&)> callback,
                      std::function<void(const std::string&)> failedCallback = {},
                      std::function<void(float)> progressCallback = {}, const std::string& cancelKey = "default_url",
                      double requestTimeout = -1.0);

    // Derived types that handle destruction call this base first.
    void OnDestroy() override;

    const std::vector<std::string>& imageRequests() const { return m_imageRequests; }

protected:
    void CancelRequests();

private:
    std::vector<std::string> m_imageRequests;
};

}  // namespace PXCore::Utils
