#pragma once

#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Content and records nest a handful of levels. Far deeper nesting only comes from damaged or
// hostile text, and the code that walks, copies or prints a parsed value recurses once per level.
constexpr int MAX_JSON_NESTING = 256;

class JsonTooDeep : public std::runtime_error {
public:
    JsonTooDeep();
};

// Parses JSON text. Throws nlohmann::json::exception when it is not JSON (bad syntax, a number
// beyond the range of a double) and JsonTooDeep when it nests deeper than MAX_JSON_NESTING.
nlohmann::json ParseJson(std::string_view text);

}  // namespace engine
