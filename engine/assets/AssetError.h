#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A malformed or inconsistent asset. The message is one line naming the file, the object and the
// field, so a content author can go straight to the mistake.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
    AssetError(const std::string& file, const std::string& object, const std::string& field,
               const std::string& problem)
        : std::runtime_error(Compose(file, object, field, problem)) {}

private:
    static std::string Compose(const std::string& file, const std::string& object, const std::string& field,
                               const std::string& problem) {
        std::string out = file;
        if (!object.empty()) out += ": object " + object;
        if (!field.empty()) out += ": field '" + field + "'";
        return out + ": " + problem;
    }
};

}  // namespace engine
