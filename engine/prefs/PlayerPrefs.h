#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The process-wide persistent preferences store: string keys mapped to one string, 32-bit integer
// or float each. It lives in <dataDir>/prefs.json as
//   {"strings":{...},"ints":{...},"floats":{...}}
// which is read once by Open() and written only by Save(). Main thread only.
class PlayerPrefs {
public:
    // Loads <dataDir>/prefs.json, dropping whatever the store held. A missing file gives an empty
    // store. A damaged file (not ours, not a regular file, larger than any real store) is moved
    // aside to prefs.json.bad-<unix seconds>, logged as an error, and the store starts empty.
    // Temporary files of saves a crash interrupted are removed, so the caller must have the data
    // dir to itself. Never throws.
    static void Open(const std::filesystem::path& dataDir);
    // Forgets every value and detaches from the file; unsaved changes are dropped. A store that
    // was never opened (or was closed) works in memory and Save() writes nothing.
    static void Close();
    // <dataDir>/prefs.json while open, otherwise an empty path.
    static std::filesystem::path FilePath();

    // Getters return the default when the key is absent or holds a value of another kind.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    // A key holds one value: setting it as another kind replaces the old value. Keys and string
    // values must be valid UTF-8 and floats finite (the file is JSON); anything else is refused
    // with a warning and the store keeps its previous value.
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file atomically (0600) if anything changed since the last load or save. Returns
    // false when the file could not be written; the previous file is then left as it was and the
    // changes stay pending. A failure is logged in one line naming the path and the OS error,
    // unless the save before failed for the same reason.
    static bool Save();
    // Why the last save failed, in a few words ("No space left on device"); empty when it worked.
    static std::string SaveFailure();
};

}  // namespace engine
