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

namespace {

// Setting up a deflate stream allocates and clears a few hundred kilobytes, far more than the
// compression of a bucket costs, so each thread keeps one stream and resets it between uses.
class Compressor {
public:
    Compressor() {
        m_ready = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, MEMORY_LEVEL,
                               Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Compressor() {
        if (m_ready) {
            deflateEnd(&m_stream);
        }
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    std::string Compress(std::string_view bytes) {
        if (!m_ready || deflateReset(&m_stream) != Z_OK) {
            throw std::runtime_error("gzip: cannot set up the deflate stream");
        }
        std::string out(deflateBound(&m_stream, static_cast<uLong>(bytes.size())), '\0');
        m_stream.next_in = InputBytes(bytes);
        m_stream.avail_in = static_cast<uInt>(bytes.size());
        m_stream.next_out = reinterpret_cast<Bytef*>(out.data());
        m_stream.avail_out = static_cast<uInt>(out.size());
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END) {
            throw std::runtime_error("gzip: deflate did not finish");
        }
        out.resize(m_stream.total_out);
        return out;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

}  // namespace

std::string GzipCompress(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<uInt>::max()) {
        throw std::runtime_error("gzip: input too large");
    }
    thread_local Compressor compressor;
    return compressor.Compress(bytes);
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
