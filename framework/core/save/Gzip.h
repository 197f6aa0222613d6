#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace PXCore::Utils {

// A complete gzip stream (header, deflate data, CRC-32 and length trailer) of the bytes.
// Throws std::runtime_error if zlib fails, which only happens when it runs out of memory.
std::string GzipCompress(std::string_view bytes);

// The bytes of a gzip stream, or nothing when it is not one, is cut short, fails its checksum,
// has anything after its trailer, or inflates beyond 64 MiB.
std::optional<std::string> GzipDecompress(std::string_view stream);

}  // namespace PXCore::Utils
