/*
 * Holds the shared loader in a function-local static; installing another replaces it, and
 * installing null leaves Current() returning nullptr.
 */
#include "framework/core/singleton/WebImageLoader.h"

namespace PXCore::Utils {

namespace {
std::shared_ptr<WebImageLoader>& Installed() {
    static std::shared_ptr<WebImageLoader> loader;
    return loader;
}
}  // namespace

void WebImageLoader::Install(std::shared_ptr<WebImageLoader> loader) { Installed() = std::move(loader); }

WebImageLoader* WebImageLoader::Current() { return Installed().get(); }

}  // namespace PXCore::Utils
