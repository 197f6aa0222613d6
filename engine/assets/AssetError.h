#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A malformed or inconsistent asset. The message is one line naming the file, the object and the
// field, so a content author can go straight to the mistake.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(OneLine(message)) {}
    AssetError(const std::string& file, const std::string& object, const std::string& field, const std::string& problem)
        : std::runtime_error(OneLine(Compose(file, object, field, problem))) {}

private:
    // Names, paths and parser excerpts quoted from content may hold line breaks and other control
    // characters; they are written as escapes so that the message stays one printable line.
    static std::string OneLine(const std::string& message) {
        constexpr char HEX[] = "0123456789ABCDEF";
        std::string out;
        out.reserve(message.size());
        for (const char c : message) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (byte < 0x20 || byte == 0x7F) {
                out += "\\x";
                out.push_back(HEX[byte >> 4U]);
                out.push_back(HEX[byte & 0xFU]);
            } else {
                out.push_back(c);
            }
        }
        return out;
    }

    static std::string Compose(const std::string& file, const std::string& object, const std::string& field,
                               const std::string& problem) {
        std::string out = file;
        if (!object.empty()) out += ": object " + object;
        if (!field.empty()) out += ": field '" + field + "'";
        return out + ": " + problem;
    }
};

}  // namespace engine
