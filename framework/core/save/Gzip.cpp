#include "framework/core/save/Gzip.h"

#include <zlib.h>

#include <array>
#include <limits>
#include <stdexcept>

namespace PXCore::Utils {
namespace {

// Window bits 15 with 16 added: zlib writes and expects a gzip wrapper rather than a zlib one.
constexpr int GZIP_WINDOW_BITS = 15 + 16;
constexpr int MEMORY_LEVEL = 8;
constexpr std::size_t CHUNK = 16 * 1024;
// Far beyond any bucket; stops a hostile stream from inflating without bound.
constexpr std::size_t MAX_OUTPUT = 64 * 1024 * 1024;

Bytef* InputBytes(std::string_view bytes) {
    // zlib never writes through next_in; its API just predates const.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

}  // namespace

std::string GzipCompress(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<uInt>::max()) {
        throw std::runtime_error("gzip: input too large");
    }
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, MEMORY_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("gzip: deflateInit2 failed");
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = InputBytes(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const std::size_t written = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("gzip: deflate did not finish");
    }
    out.resize(written);
    return out;
}

std::optional<std::string> GzipDecompress(std::string_view input) {
    if (input.empty() || input.size() > std::numeric_limits<uInt>::max()) {
        return std::nullopt;
    }
    z_stream stream{};
    if (inflateInit2(&stream, GZIP_WINDOW_BITS) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = InputBytes(input);
    stream.avail_in = static_cast<uInt>(input.size());
    std::string out;
    std::array<char, CHUNK> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        if (out.size() > MAX_OUTPUT) {
            status = Z_MEM_ERROR;
        }
    }
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete) {
        return std::nullopt;
    }
    return out;
}

}  // namespace PXCore::Utils
