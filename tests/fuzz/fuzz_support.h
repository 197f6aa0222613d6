#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/core/save/JsonValue.h"

// What every fuzz target shares: a private scratch folder, a fresh engine per input and the rule
// that a reader which turns input down says so in one log line.
namespace fuzz_support {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Ends the run on a broken promise of a reader; libFuzzer keeps the input that caused it.
[[noreturn]] void Fault(std::string_view what);

inline void Require(bool holds, std::string_view what) {
    if (!holds) Fault(what);
}

// A folder of this process only, removed at exit.
const std::filesystem::path& ScratchDir();

void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Tears the engine down before and after one input, so objects, caches and routines left by one
// input neither leak into the next nor count as leaks.
class FreshEngine {
public:
    FreshEngine();
    ~FreshEngine();
    FreshEngine(const FreshEngine&) = delete;
    FreshEngine& operator=(const FreshEngine&) = delete;
};

// A rejection must leave exactly one warning or error line naming what went wrong, and that line
// must be one line: a line break (or other control character) in it is usually input bytes copied
// into the log. `fixedTail` is a known suffix the reader appends on purpose and is not checked.
void RequireOneRejectionLine(const engine::LogCapture& capture, std::string_view reader,
                             std::string_view fixedTail = {});
// An accepted input must not log a warning or an error.
void RequireNoRejectionLine(const engine::LogCapture& capture, std::string_view reader);
// One printable line: no control characters (bytes of multi-byte UTF-8 characters are fine).
bool IsOneLine(std::string_view text);

// The same saved data, up to what the save store's text form cannot tell apart: the kind a
// number is read back as (100.0 is written "100"), the sign of a zero, and text that is not
// UTF-8 (written with U+FFFD, so that keys may fall together).
bool SameSavedData(const PXCore::Utils::JsonValue& original, const PXCore::Utils::JsonValue& reread);

}  // namespace fuzz_support
