/*
 * Loads, replaces and quarantines one file on a POSIX system, reporting failures as text in the
 * returned structs. A read opens the file first and judges the open descriptor, so the checks and
 * the bytes concern the same file. A write goes through a uniquely named temporary file beside the
 * target, which is synced, closed and renamed over it before the directory is synced; that order
 * makes a crash leave a whole file. An owning class holds the descriptors, so early returns close
 * them. Temporary names share one prefix, by which the cleanup finds them.
 */
#include "engine/prefs/PrefsFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine::prefs {
namespace {

// The error number is a parameter because errno must be read at the call, before other library
// calls can change it. For example create, /a/b and EACCES give what as "create /a/b: Permission
// denied" and reason as "Permission denied".
WriteFailure OsFailure(std::string_view operation, const std::filesystem::path& path, int error) {
    return {std::string(operation) + " " + path.string() + ": " + std::strerror(error), std::strerror(error)};
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Whole division drops the fraction: the default limit of 67108864 bytes gives 64 MiB, and a limit
// below 1 MiB would read as 0 MiB.
std::string SizeInMiB(std::size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

// The name every temporary file of path starts with.
std::string TemporaryPrefix(const std::filesystem::path& path) { return path.filename().string() + ".tmp"; }

// Owns one descriptor and closes it on destruction; -1 means it holds none.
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
    // Swapping hands the old descriptor to the other object, whose destructor closes it.
    // CreateTemporary relies on this: its unnamed object leaves with -1 and closes nothing.
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now so that a failing close (a deferred write error) can be reported.
    int Close() {
        const int result = ::close(m_fd);
        // Forgotten even when close fails, or the destructor would close the number again, by
        // which time it may belong to another file.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// write may take fewer bytes than asked, so the view shrinks by what was taken until nothing is
// left; a call interrupted by a signal is repeated. On false errno still holds the cause.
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

// Creates a temporary file of this save alone beside path: two copies saving at once never share
// one, so neither can rename the other's half-written file into place.
std::optional<WriteFailure> CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary,
                                            FileDescriptor& file) {
    std::string name = (path.parent_path() / (TemporaryPrefix(path) + "-XXXXXX")).string();
    // Exclusive creation (mode 0600) follows no link planted under the name.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    temporary = name;
    if (fd < 0) {
        return OsFailure("create", temporary, errno);
    }
    file = FileDescriptor(fd);
    return std::nullopt;
}

std::optional<WriteFailure> WriteAndSync(FileDescriptor& file, const std::filesystem::path& temporary,
                                         std::string_view bytes) {
    // Surely 0600 whatever the umask.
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

// A rename changes the directory, not the file, so it can be lost in a crash until the directory
// itself is synced.
std::optional<WriteFailure> SyncDirectory(const std::filesystem::path& directory) {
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

FileContents ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileContents contents;
    // Without O_NONBLOCK opening a named pipe waits for a writer that never comes.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        // ENOTDIR: a component of the path is a regular file, so the file cannot exist either.
        contents.missing = errno == ENOENT || errno == ENOTDIR;
        if (errno == ENXIO) {
            contents.refused = "it is a socket or a device, not a regular file";
        } else if (!contents.missing) {
            contents.error = std::strerror(errno);
        }
        return contents;
    }
    // fstat looks at the opened file, so a symbolic link is judged by its target and a swap of the
    // name after open changes nothing.
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        contents.error = std::strerror(errno);
        return contents;
    }
    if (!S_ISREG(status.st_mode)) {
        contents.refused = "it is " + KindOf(status.st_mode) + ", not a regular file";
        return contents;
    }
    const std::string tooLarge = "it is larger than " + SizeInMiB(maxBytes);
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        contents.refused = tooLarge;
        return contents;
    }
    contents.bytes.reserve(static_cast<std::size_t>(status.st_size));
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
            // Half a file must not pass for a whole one, so what was read so far is dropped.
            contents.bytes.clear();
            return contents;
        }
        // The file may have grown since it was measured.
        if (contents.bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
            contents.bytes.clear();
            contents.refused = tooLarge;
            return contents;
        }
        contents.bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

std::optional<WriteFailure> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path directory = path.parent_path();
    // A bare file name has an empty parent, which could not be opened for the directory sync at
    // the end.
    if (directory.empty()) {
        directory = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        return WriteFailure{"create directory " + directory.string() + ": " + ec.message(), ec.message()};
    }

    std::filesystem::path temporary;
    FileDescriptor file(-1);
    if (auto failure = CreateTemporary(directory / path.filename(), temporary, file)) {
        return failure;
    }
    if (auto failure = WriteAndSync(file, temporary, bytes)) {
        ::unlink(temporary.c_str());
        return failure;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved first, since unlink may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        return WriteFailure{"rename " + temporary.string() + " to " + path.string() + ": " + std::strerror(error),
                            std::strerror(error)};
    }
    return SyncDirectory(directory);
}

void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    std::error_code ec;
    const std::filesystem::path directory = path.parent_path().empty() ? "." : path.parent_path();
    for (std::filesystem::directory_iterator entry(directory, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        // For prefs.json this matches prefs.json.tmp and prefs.json.tmp-a1B2c3 but not
        // prefs.json.tmpl.
        if (name == prefix || name.rfind(prefix + "-", 0) == 0) {
            ::unlink(entry->path().c_str());
        }
    }
}

MovedAside MoveAside(const std::filesystem::path& path, std::int64_t unixSeconds) {
    std::filesystem::path base = path;
    base += ".bad-" + std::to_string(unixSeconds);
    std::filesystem::path target = base;
    for (int counter = 1;; ++counter) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as taken. With
        // 1700000000 and the plain name in use, the second round tries .bad-1700000000-1. A status
        // that cannot be read ends the search, and the rename then reports any trouble.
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
