#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// A fresh folder of its own under the system's temporary directory ("cellbreak-<purpose>-XXXXXX"),
// removed with everything in it afterwards: tests and benchmarks run side by side never share one.
class ScratchDir {
public:
    explicit ScratchDir(std::string_view purpose = "scratch") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("cellbreak-" + std::string(purpose) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder " + pattern + ": " + std::strerror(errno));
        m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        // A test may have left the folder read-only.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
