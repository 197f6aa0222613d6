/*
 * Takes a non-blocking exclusive lock on a file in the data dir and ties it to the life of one
 * descriptor. The file itself stays on disk; only the lock on it says whether the folder is in
 * use.
 */
#include "engine/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

DataDirLock DataDirLock::Acquire(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "cellbreak.lock";
    std::error_code ec;
    // A failure here is not checked because the open below then fails and reports it.
    std::filesystem::create_directories(dataDir, ec);
    // A folder one may read but not write still takes a lock through a read-only descriptor.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {State::Unavailable, -1, "cannot open " + file.string() + ": " + std::strerror(errno)};
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Kept before close, which may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {State::InUse, -1, {}};
        return {State::Unavailable, -1, "cannot lock " + file.string() + ": " + std::strerror(error)};
    }
    return {State::Held, fd, {}};
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : m_state(other.m_state), m_fd(other.m_fd), m_error(std::move(other.m_error)) {
    // The moved-from object must not close the descriptor, as that would drop the lock.
    other.m_fd = -1;
}

DataDirLock::~DataDirLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace engine
