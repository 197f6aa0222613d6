/*
 * Builds a percent-encoded copy of the text byte by byte, so a multi-byte character becomes
 * several escapes. Separators such as ':' and '/' are escaped too, so pass a single component, not
 * a whole URL.
 */
#include "framework/ui/settings/MyEscapeURL.h"

namespace PXUserInterface {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

}  // namespace

std::string MyEscapeURL(std::string_view url) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(url.size() * 3);
    for (const char ch : url) {
        // Where char is signed, bytes from 0x80 up would otherwise give a negative index into HEX.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            escaped += ch;
        } else if (c == ' ') {
            escaped += "%20";
        } else {
            escaped += '%';
            // High half first: '/' is 0x2F, giving '2', then 'F'.
            escaped += HEX[c >> 4];
            escaped += HEX[c & 0x0F];
        }
    }
    return escaped;
}

}  // namespace PXUserInterface
