#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/scene/PlayerLoop.h"

namespace fuzz_support {
namespace {

std::string Describe(const std::vector<engine::LogLine>& lines) {
    std::string out;
    for (const engine::LogLine& line : lines) {
        out += "  [" + std::string(engine::LogLevelName(line.level)) + "] " + line.message + "\n";
    }
    return out.empty() ? "  (nothing logged)\n" : out;
}

std::vector<engine::LogLine> Rejections(const engine::LogCapture& capture) {
    std::vector<engine::LogLine> rejections;
    for (engine::LogLine& line : capture.lines()) {
        if (line.level != engine::LogLevel::Info) rejections.push_back(std::move(line));
    }
    return rejections;
}

class Scratch {
public:
    Scratch() : m_path(std::filesystem::temp_directory_path() / ("cellbreak-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace

void Fault(std::string_view what) {
    std::fprintf(stderr, "fuzz fault: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

const std::filesystem::path& ScratchDir() {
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

}  // namespace fuzz_support
