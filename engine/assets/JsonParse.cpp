#include "engine/assets/JsonParse.h"

#include <string>

namespace engine {

JsonTooDeep::JsonTooDeep() : std::runtime_error("nested deeper than " + std::to_string(MAX_JSON_NESTING) + " levels") {}

nlohmann::json ParseJson(std::string_view text) {
    // The parser itself keeps its own stack; the check stops it before the value gets too deep.
    const nlohmann::json::parser_callback_t limitNesting = [](int depth, nlohmann::json::parse_event_t event,
                                                              nlohmann::json&) {
        const bool opens =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= MAX_JSON_NESTING) throw JsonTooDeep();
        return true;
    };
    return nlohmann::json::parse(text, limitNesting);
}

}  // namespace engine
