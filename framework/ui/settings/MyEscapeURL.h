#pragma once

#include <string>
#include <string_view>

namespace PXUserInterface {

// Percent-encodes `url` (its UTF-8 bytes) for use inside a URL. Spaces come out as "%20", never as
// "+", since mail clients read a "+" in a query literally.
std::string MyEscapeURL(std::string_view url);

}  // namespace PXUserInterface
