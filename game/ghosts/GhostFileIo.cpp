/*
 * Moves whole files between disk and memory with C stdio, passing each failed step to Fail, which
 * turns an error number into a GhostIoError. FileHandle closes the file when an exception leaves
 * early.
 */
#include "game/ghosts/GhostFileIo.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "game/ghosts/GhostIoError.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void Fail(GhostIoError::Stage stage, const std::filesystem::path& path, int error) {
    throw GhostIoError(stage, path.string() + ": " + std::generic_category().message(error));
}

}  // namespace

std::vector<std::uint8_t> GhostFileIo::ReadAll(const std::filesystem::path& path) {
    std::error_code ec;
    // On POSIX systems a directory can be opened for reading and fail only at the first read;
    // testing here reports it as an Open failure.
    if (std::filesystem::is_directory(path, ec)) Fail(GhostIoError::Stage::Open, path, EISDIR);
    // Cleared so that an old error is not reported; if the call sets none, the fallback code is
    // used.
    errno = 0;
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) Fail(GhostIoError::Stage::Open, path, errno ? errno : ENOENT);

    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read means end of file or an error, and ferror below tells which. A file of
        // exactly 64 KiB takes a second read that returns 0.
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) Fail(GhostIoError::Stage::Read, path, errno ? errno : EIO);
    return bytes;
}

void GhostFileIo::WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // A folder that already exists is not an error.
    if (ec) Fail(GhostIoError::Stage::Create, path.parent_path(), ec.value());
    errno = 0;
    FileHandle file(std::fopen(path.c_str(), "wb"));
    if (!file) Fail(GhostIoError::Stage::Create, path, errno ? errno : EACCES);

    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        Fail(GhostIoError::Stage::Write, path, errno ? errno : EIO);
    }
    // Buffered bytes may only fail on the way out.
    if (std::fclose(file.release()) != 0) Fail(GhostIoError::Stage::Write, path, errno ? errno : EIO);
}
