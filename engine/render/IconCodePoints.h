#pragma once

#include <span>

#include "engine/ui/Icon.h"

namespace engine {

// Where each icon sits in the Material Icons font.
char32_t IconCodePoint(IconGlyph glyph);
// Every icon's code point, ascending: what an icon atlas bakes.
std::span<const char32_t> IconCodePoints();

}  // namespace engine
