/*
 * Finds the physical memory in whole megabytes from the first source that answers: the override,
 * then sysconf, then /proc/meminfo. Only the override is stored, so without one each call asks the
 * OS again.
 */
#include "engine/os/SystemMemory.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace engine::os {

namespace {

constexpr long long BYTES_PER_MB = 1024LL * 1024LL;

std::optional<int>& Override() {
    static std::optional<int> megabytes;
    return megabytes;
}

std::optional<int> FromSysconf() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return std::nullopt;
    }
    // Widened before multiplying so that a 32-bit long cannot overflow: 2097152 pages of 4096
    // bytes give 8192 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / BYTES_PER_MB);
}

std::optional<int> FromProcMeminfo() {
    std::ifstream file("/proc/meminfo");
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return MemTotalMBFromMeminfo(text.str());
}

}  // namespace

std::optional<int> MemTotalMBFromMeminfo(std::string_view meminfo) {
    constexpr std::string_view key = "MemTotal:";
    std::size_t at = meminfo.find(key);
    // Only a key at the start of the text or right after a newline counts; after any other match
    // the search resumes one character further on.
    while (at != std::string_view::npos && at != 0 && meminfo[at - 1] != '\n') {
        at = meminfo.find(key, at + 1);
    }
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t digits = meminfo.find_first_not_of(" \t", at + key.size());
    if (digits == std::string_view::npos) {
        return std::nullopt;
    }
    long long kilobytes = 0;
    const char* begin = meminfo.data() + digits;
    const char* end = meminfo.data() + meminfo.size();
    const auto [rest, error] = std::from_chars(begin, end, kilobytes);
    if (error != std::errc() || rest == begin || kilobytes < 0) {
        return std::nullopt;
    }
    // The file counts in kilobytes, so "MemTotal: 16384000 kB" gives 16000. Parsing stopped at the
    // first non-digit, and the unit is not checked.
    return static_cast<int>(kilobytes / 1024);
}

int SystemMemoryMB() {
    if (Override()) {
        return *Override();
    }
    if (const auto fromSysconf = FromSysconf()) {
        return *fromSysconf;
    }
    return FromProcMeminfo().value_or(0);
}

void OverrideSystemMemoryMB(std::optional<int> megabytes) { Override() = megabytes; }

}  // namespace engine::os
