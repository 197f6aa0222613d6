#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace engine {

// The data dir held by one running copy of the game, so that a second copy on the same folder
// cannot overwrite what the first saves. Desktop: an advisory lock (flock) on
// <dataDir>/cellbreak.lock, which the kernel drops when the process ends however it ends, so a
// killed copy never leaves the folder blocked.
class DataDirLock {
public:
    enum class State {
        Held,         // this copy has the folder to itself while the object lives
        InUse,        // another running copy holds it
        Unavailable,  // no lock could be had (a read-only folder, a file system without locks)
    };

    // Creates dataDir if needed and takes the lock without waiting.
    static DataDirLock Acquire(const std::filesystem::path& dataDir);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&&) = delete;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    State state() const { return m_state; }
    // What failed, naming the lock file, when the state is Unavailable.
    const std::string& error() const { return m_error; }

private:
    DataDirLock(State state, int fd, std::string error) : m_state(state), m_fd(fd), m_error(std::move(error)) {}

    State m_state;
    int m_fd;
    std::string m_error;
};

}  // namespace engine
