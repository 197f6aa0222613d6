#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine::prefs {

// One stored preference; the alternative is its kind.
using PrefsValue = std::variant<std::string, std::int32_t, float>;

// Every preference by key. Ordered so the file is written in a stable order.
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;

}  // namespace engine::prefs
