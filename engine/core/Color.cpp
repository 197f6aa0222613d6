/*
 * Parses "#RRGGBB" and "#RRGGBBAA" text into a Color; FromHex adds an exception on top of
 * TryFromHex, which does the parsing.
 */
#include "engine/core/Color.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

std::optional<Color> Color::TryFromHex(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;

    // Six digits fill only the first three entries, so alpha keeps its opaque default.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < digits.size() / 2; ++i) {
        const auto high = HexDigit(digits[2 * i]);
        const auto low = HexDigit(digits[2 * i + 1]);
        if (!high || !low) return std::nullopt;
        // Two digits make 0 to 255, scaled to [0, 1]: "#FF8000" gives 1, 128 / 255 = about 0.502,
        // and 0.
        channels[i] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

Color Color::FromHex(std::string_view text) {
    if (auto color = TryFromHex(text)) return *color;
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a colour of the form #RRGGBB or #RRGGBBAA");
}

}  // namespace engine
