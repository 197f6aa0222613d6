#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace reliability {

// The integer a bucket of <dataDir>/prefs.json holds under `key`, read as the game would; none
// when the file, the bucket or the key is missing.
std::optional<std::int32_t> StoredInt(const std::filesystem::path& dataDir, const std::string& bucketKey,
                                      const std::string& key);

}  // namespace reliability
