#include "engine/prefs/PrefsFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine::prefs {
namespace {

std::string OsFailure(std::string_view operation, const std::filesystem::path& path, int error) {
    return std::string(operation) + " " + path.string() + ": " + std::strerror(error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now so that a failing close (a deferred write error) can be reported.
    int Close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> WriteAndSync(const std::filesystem::path& temporary, std::string_view bytes) {
    // A leftover from an interrupted save (or anything planted under that name) is removed rather
    // than reused, so the new file surely gets mode 0600 and no link is followed.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        return OsFailure("remove", temporary, errno);
    }
    FileDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!file.valid()) {
        return OsFailure("create", temporary, errno);
    }
    if (::fchmod(file.get(), S_IRUSR | S_IWUSR) != 0) {
        return OsFailure("set permissions of", temporary, errno);
    }
    if (!WriteAll(file.get(), bytes)) {
        return OsFailure("write", temporary, errno);
    }
    if (::fsync(file.get()) != 0) {
        return OsFailure("sync", temporary, errno);
    }
    if (file.Close() != 0) {
        return OsFailure("close", temporary, errno);
    }
    return std::nullopt;
}

std::optional<std::string> SyncDirectory(const std::filesystem::path& directory) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        return OsFailure("open directory", directory, errno);
    }
    // Some file systems cannot sync a directory (EINVAL); the rename is then as durable as it gets.
    if (::fsync(dir.get()) != 0 && errno != EINVAL) {
        return OsFailure("sync directory", directory, errno);
    }
    return std::nullopt;
}

}  // namespace

FileContents ReadWholeFile(const std::filesystem::path& path) {
    FileContents contents;
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        // ENOTDIR: a component of the path is a regular file, so the file cannot exist either.
        contents.missing = errno == ENOENT || errno == ENOTDIR;
        if (!contents.missing) {
            contents.error = std::strerror(errno);
        }
        return contents;
    }
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0) {
            return contents;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            contents.error = std::strerror(errno);
            contents.bytes.clear();
            return contents;
        }
        contents.bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path directory = path.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        return "create directory " + directory.string() + ": " + ec.message();
    }

    std::filesystem::path temporary = path;
    temporary += ".tmp";
    if (auto failure = WriteAndSync(temporary, bytes)) {
        ::unlink(temporary.c_str());
        return failure;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return "rename " + temporary.string() + " to " + path.string() + ": " + std::strerror(error);
    }
    return SyncDirectory(directory);
}

MovedAside MoveAside(const std::filesystem::path& path, std::int64_t unixSeconds) {
    std::filesystem::path base = path;
    base += ".bad-" + std::to_string(unixSeconds);
    std::filesystem::path target = base;
    for (int counter = 1;; ++counter) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
            break;
        }
        target = base;
        target += "-" + std::to_string(counter);
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        return {{}, "rename " + path.string() + " to " + target.string() + ": " + std::strerror(errno)};
    }
    return {target, {}};
}

}  // namespace engine::prefs
