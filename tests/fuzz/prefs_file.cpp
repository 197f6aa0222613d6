// The preferences file on start-up: any prefs.json either loads (and its values then write and
// read back unchanged) or is moved aside with one log line, leaving an empty store.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsCodec.h"
#include "fuzz_support.h"

namespace {

using engine::prefs::PrefsMap;
using engine::prefs::PrefsValue;
using fuzz_support::Require;

// Floats by their bits, so that -0 and 0 are told apart.
bool SameValues(const PrefsMap& a, const PrefsMap& b) {
    // Equal sizes are checked first because the loop below tests only the left iterator for its
    // end; a shorter right map would be read past its last entry.
    if (a.size() != b.size()) return false;
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
        // The alternatives must match before the values are compared: std::get<float> on the right
        // value would throw if it held a text or an integer.
        if (left->first != right->first || left->second.index() != right->second.index()) return false;
        if (const auto* number = std::get_if<float>(&left->second)) {
            if (std::bit_cast<std::uint32_t>(*number) != std::bit_cast<std::uint32_t>(std::get<float>(right->second)))
                return false;
        } else if (left->second != right->second) {
            return false;
        }
    }
    return true;
}

// Texts and integers are read twice with different defaults. A missing key would give "-" and then
// "+", which cannot both equal the value, whereas a single read could mistake the default for a
// stored "-".
bool StoreHolds(const std::string& key, const PrefsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return engine::PlayerPrefs::GetString(key, "-") == *text && engine::PlayerPrefs::GetString(key, "+") == *text;
    if (const auto* integer = std::get_if<std::int32_t>(&value))
        return engine::PlayerPrefs::GetInt(key, 1) == *integer && engine::PlayerPrefs::GetInt(key, 2) == *integer;
    // What is left is taken to be a float, and std::get throws on anything else, so a new kind of
    // value needs its own branch above this line.
    return std::bit_cast<std::uint32_t>(engine::PlayerPrefs::GetFloat(key, 1.0f)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(value));
}

// Empties the folder whatever the names, the last input's prefs.json included. The folder must
// exist, and a subfolder with something in it would make remove throw.
void RemoveMovedAsideCopies(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove(entry.path());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_support::AsText(data, size);
    // This in-memory result decides what the start-up path must do with the same text; an empty
    // error string means the text was accepted.
    const engine::prefs::DecodedPrefs decoded = engine::prefs::DecodePrefs(text);
    if (decoded.error.empty()) {
        const std::string written = engine::prefs::EncodePrefs(decoded.values);
        const engine::prefs::DecodedPrefs reread = engine::prefs::DecodePrefs(written);
        Require(reread.error.empty(), "the written form of accepted values is refused: " + reread.error);
        Require(SameValues(reread.values, decoded.values), "writing and reading accepted values changed them");
    } else {
        // A text that fails halfway must not hand over the values read before the fault.
        Require(decoded.values.empty(), "a refused text still gave values");
    }

    const std::filesystem::path folder = fuzz_support::ScratchDir() / "prefs";
    std::filesystem::create_directories(folder);
    // Files left by earlier inputs would otherwise pile up here, as each damaged text leaves
    // another one behind.
    RemoveMovedAsideCopies(folder);
    fuzz_support::WriteFile(folder / "prefs.json", text);
    {
        // Opened after the folder is prepared and around Open, so that the lines counted are the
        // loader's.
        engine::LogCapture capture(true);
        engine::PlayerPrefs::Open(folder);
        if (decoded.error.empty()) {
            fuzz_support::RequireNoRejectionLine(capture, "the preferences loader");
            Require(std::filesystem::exists(folder / "prefs.json"), "an accepted file was moved");
            for (const auto& [key, value] : decoded.values) {
                Require(StoreHolds(key, value), "the store lacks the loaded value of \"" + key + "\"");
            }
        } else {
            fuzz_support::RequireOneRejectionLine(capture, "the preferences loader");
            Require(!std::filesystem::exists(folder / "prefs.json"), "a damaged file was not moved aside");
        }
    }
    // The store is shared by the whole process, so it is closed before the next input opens it on
    // other contents.
    engine::PlayerPrefs::Close();
    return 0;
}
