/*
 * Holds the shared checks and resources of the fuzz targets. A target writes its input into a
 * scratch folder, runs a reader on a fresh engine and judges the outcome by the captured log lines
 * or by comparing saved data with what was read back. Broken expectations end in Fault, which
 * aborts the process.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/prefs/Utf8.h"
#include "engine/scene/PlayerLoop.h"

namespace fuzz_support {
namespace {

using PXCore::Utils::JsonList;
using PXCore::Utils::JsonMap;
using PXCore::Utils::JsonValue;

std::string Describe(const std::vector<engine::LogLine>& lines) {
    std::string out;
    for (const engine::LogLine& line : lines) {
        out += "  [" + std::string(engine::LogLevelName(line.level)) + "] " + line.message + "\n";
    }
    return out.empty() ? "  (nothing logged)\n" : out;
}

// Everything above Info counts, so a warning weighs the same as an error in both log checks.
std::vector<engine::LogLine> Rejections(const engine::LogCapture& capture) {
    std::vector<engine::LogLine> rejections;
    for (engine::LogLine& line : capture.lines()) {
        if (line.level != engine::LogLevel::Info) rejections.push_back(std::move(line));
    }
    return rejections;
}

// A memory file system when there is one: on ext4, replacing a file's contents waits for the
// disk, which makes the targets that read files a hundred times slower.
std::filesystem::path ScratchBase() {
    // The error code overload reports a missing folder as false instead of throwing, and access
    // confirms that this process may write there. Otherwise the system's temporary folder is used.
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

class Scratch {
public:
    // The process id keeps fuzzers running side by side out of each other's files.
    Scratch() : m_path(ScratchBase() / ("cellbreak-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~Scratch() {
        // A destructor must not throw, so a failed removal is ignored.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Widens both integer kinds to 64 bits, so a 5 stored as 32-bit equals a 5 read back as 64-bit.
// Empty for other numbers.
std::optional<std::int64_t> Whole(const JsonValue& value) {
    if (const auto* small = value.As<std::int32_t>()) return *small;
    if (const auto* large = value.As<std::int64_t>()) return *large;
    return std::nullopt;
}

}  // namespace

void Fault(std::string_view what) {
    std::fprintf(stderr, "fuzz fault: %.*s\n", static_cast<int>(what.size()), what.data());
    // Abort runs no destructors, so the scratch folder stays behind after a fault.
    std::abort();
}

const std::filesystem::path& ScratchDir() {
    // Created on first use and kept until normal exit, so all inputs of a run share one folder.
    static const Scratch scratch;
    return scratch.path();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "cannot write the scratch file " + path.string());
}

FreshEngine::FreshEngine() { engine::ResetEngine(); }
FreshEngine::~FreshEngine() { engine::ResetEngine(); }

bool IsOneLine(std::string_view text) {
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters. Tabs are refused too, and empty text passes, so callers
        // must check for that themselves.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

void RequireOneRejectionLine(const engine::LogCapture& capture, std::string_view reader, std::string_view fixedTail) {
    const std::vector<engine::LogLine> rejections = Rejections(capture);
    if (rejections.size() != 1) {
        Fault(std::string(reader) + " rejected the input with " + std::to_string(rejections.size()) +
              " warning/error lines instead of one:\n" + Describe(capture.lines()));
    }
    std::string_view message = rejections.front().message;
    // The tail is cut before the check because it may hold line breaks of its own. A message made
    // of nothing but the tail ends up empty and is a fault.
    if (!fixedTail.empty() && message.ends_with(fixedTail)) message.remove_suffix(fixedTail.size());
    if (message.empty() || !IsOneLine(message)) {
        Fault(std::string(reader) + " rejected the input with a line that is empty or not one line:\n" +
              Describe(capture.lines()));
    }
}

void RequireNoRejectionLine(const engine::LogCapture& capture, std::string_view reader) {
    if (!Rejections(capture).empty()) {
        Fault(std::string(reader) + " accepted the input but logged a warning or an error:\n" +
              Describe(capture.lines()));
    }
}

// Recursive, and not symmetric: only the original decides which differences are forgiven, so the
// arguments must not be swapped.
bool SameSavedData(const JsonValue& original, const JsonValue& reread) {
    if (original.IsNumber()) {
        if (!reread.IsNumber()) return false;
        const auto a = Whole(original);
        const auto b = Whole(reread);
        // Two whole numbers are compared exactly, since a double cannot tell 2^53 from 2^53 + 1.
        // If either has a fraction type, doubles are compared, so 100.0 matches 100.
        return a && b ? *a == *b : original.NumberAsDouble() == reread.NumberAsDouble();
    }
    if (const auto* text = original.As<std::string>()) {
        const auto* other = reread.As<std::string>();
        // Text that was not valid UTF-8 may come back as any string, but it must still be a
        // string.
        return other != nullptr && (*text == *other || !engine::prefs::IsValidUtf8(*text));
    }
    if (const auto* list = original.As<JsonList>()) {
        const auto* other = reread.As<JsonList>();
        if (other == nullptr || other->size() != list->size()) return false;
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!SameSavedData((*list)[i], (*other)[i])) return false;
        }
        return true;
    }
    if (const auto* map = original.As<JsonMap>()) {
        const auto* other = reread.As<JsonMap>();
        if (other == nullptr) return false;
        // Keys that are not UTF-8 come back with U+FFFD in them, and may then fall together with
        // each other or with a key that held U+FFFD already.
        bool allKeysKept = true;
        for (const auto& member : *map) allKeysKept = allKeysKept && engine::prefs::IsValidUtf8(member.key);
        for (const auto& member : *map) {
            const bool mayHaveChanged =
                !engine::prefs::IsValidUtf8(member.key) || member.key.find(REPLACEMENT) != std::string::npos;
            // Once one key is broken, keys holding U+FFFD are skipped as well, as a repaired key
            // may have overwritten their value. Untouched keys must still be found with equal
            // values, in whatever order.
            if (!allKeysKept && mayHaveChanged) continue;
            const JsonValue* found = other->Find(member.key);
            if (found == nullptr || !SameSavedData(member.value, *found)) return false;
        }
        // Sizes can differ only through repaired keys: the keys "\xFF" and U+FFFD may merge,
        // turning two members into one.
        return !allKeysKept || other->Size() == map->Size();
    }
    // Reached by the kinds not handled above, which must match exactly.
    return original == reread;
}

}  // namespace fuzz_support
