/*
 * Converts ghost runs to the bytes of a ghost file and back. Encode writes the header, then the
 * numbers FramesToFloats lays out; Decode reads the same order through a cursor and rebuilds the
 * frames with FloatsToFrames. The two directions must agree on the order of header fields and of
 * the eight numbers in a frame, so a change to one needs the same change in the other. Bytes are
 * built and read with shifts, so the host's byte order does not matter.
 */
#include "game/ghosts/GhostFileFormat.h"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/ghosts/GhostIoError.h"

namespace {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "ghost files store IEEE 754 numbers");

// The lowest byte goes first: the 32-bit value 0x0A0B0C0D is appended as 0D 0C 0B 0A.
template <class Unsigned>
void AppendLittleEndian(std::vector<std::uint8_t>& out, Unsigned bits) {
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

// Sequential little-endian reads that fail like a stream running dry.
class LittleEndianCursor {
public:
    explicit LittleEndianCursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    double ReadDouble() { return std::bit_cast<double>(Read<std::uint64_t>()); }
    float ReadFloat() { return std::bit_cast<float>(Read<std::uint32_t>()); }
    std::int32_t ReadInt32() { return std::bit_cast<std::int32_t>(Read<std::uint32_t>()); }

    // Dividing the bytes left, rather than multiplying count, keeps the comparison from
    // overflowing. With 70 bytes left, 17 floats are accepted and 18 throw.
    std::vector<float> ReadFloats(std::size_t count) {
        // Checked up front so that a huge count in a damaged file never allocates.
        if (count > (m_bytes.size() - m_offset) / sizeof(float)) ThrowEndOfData(count * sizeof(float));
        std::vector<float> floats(count);
        for (float& value : floats) value = ReadFloat();
        return floats;
    }

private:
    template <class Unsigned>
    Unsigned Read() {
        // m_offset never passes the end, so the subtraction cannot wrap. A failed read throws
        // before the offset moves.
        if (m_bytes.size() - m_offset < sizeof(Unsigned)) ThrowEndOfData(sizeof(Unsigned));
        Unsigned bits = 0;
        for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
            // The byte is widened before the shift; as a plain int it could not be shifted by the
            // 32 to 56 bits a double needs.
            bits |= static_cast<Unsigned>(m_bytes[m_offset + i]) << (8 * i);
        }
        m_offset += sizeof(Unsigned);
        return bits;
    }

    [[noreturn]] void ThrowEndOfData(std::size_t wanted) const {
        throw GhostIoError(GhostIoError::Stage::Read, "Unexpected end of data: " + std::to_string(wanted) +
                                                          " bytes wanted at offset " + std::to_string(m_offset) +
                                                          " of " + std::to_string(m_bytes.size()) + ".");
    }

    // Only a view: the caller's buffer must outlive the cursor.
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
};

}  // namespace

// The event mask is stored by value, not by bit pattern, so bits 0 and 3 together become 9.0.
std::vector<float> GhostFileFormat::FramesToFloats(const std::vector<GhostFrame>& frames) {
    std::vector<float> floats;
    floats.reserve(frames.size() * FLOATS_PER_FRAME);
    for (const GhostFrame& frame : frames) {
        floats.insert(floats.end(),
                      {frame.position.x, frame.position.y, frame.position.z, frame.rotation.x, frame.rotation.y,
                       frame.rotation.z, frame.rotation.w, static_cast<float>(frame.frameEvent)});
    }
    return floats;
}

std::vector<GhostFrame> GhostFileFormat::FloatsToFrames(std::span<const float> floats, int numFrames) {
    // The sign is tested first because a negative count would turn into a huge size_t. Division
    // rounds down, so 17 numbers hold two frames and the last one is ignored.
    if (numFrames < 0 || floats.size() / FLOATS_PER_FRAME < static_cast<std::size_t>(numFrames)) {
        throw std::invalid_argument("FloatsToFrames: " + std::to_string(floats.size()) + " numbers cannot hold " +
                                    std::to_string(numFrames) + " frames");
    }
    std::vector<GhostFrame> frames(static_cast<std::size_t>(numFrames));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const float* f = floats.data() + i * FLOATS_PER_FRAME;
        frames[i] = GhostFrame{{f[0], f[1], f[2]}, {f[3], f[4], f[5], f[6]}, MaskFromFloat(f[7])};
    }
    return frames;
}

std::int32_t GhostFileFormat::MaskFromFloat(float stored) {
    constexpr float TWO_POW_32 = 4294967296.0f;
    if (!std::isfinite(stored) || std::fabs(stored) >= TWO_POW_32) return 0;
    // Every value that passed the check fits in 64 bits, whereas a direct cast to int32 would be
    // undefined from 2^31 up. 3.7 gives 3, and both 2^31 and -2^31 give bit 31 alone.
    const auto truncated = static_cast<std::int64_t>(stored);
    return std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(truncated));
}

std::vector<std::uint8_t> GhostFileFormat::Encode(float recordingTime, float frameRate,
                                                  const std::vector<GhostFrame>& frames) {
    // The count field is a signed 32-bit number, and Decode rejects negative counts.
    if (frames.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error("a ghost file holds at most 2^31 - 1 frames");
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(HEADER_SIZE + frames.size() * FRAME_BYTES);
    // Widening a float to double is exact, so Decode's narrowing returns the same finite value.
    AppendLittleEndian(bytes, std::bit_cast<std::uint64_t>(static_cast<double>(recordingTime)));
    AppendLittleEndian(bytes, std::bit_cast<std::uint64_t>(static_cast<double>(frameRate)));
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(frames.size()));
    for (float value : FramesToFloats(frames)) AppendLittleEndian(bytes, std::bit_cast<std::uint32_t>(value));
    return bytes;
}

void GhostFileFormat::Decode(std::span<const std::uint8_t> bytes, GhostRunData& run) {
    LittleEndianCursor cursor(bytes);
    run.m_recordingTime = static_cast<float>(cursor.ReadDouble());
    run.m_frameRate = static_cast<float>(cursor.ReadDouble());
    const std::int32_t count = cursor.ReadInt32();
    if (count < 0) throw GhostIoError(GhostIoError::Stage::Read, "Negative frame count " + std::to_string(count) + ".");
    // A count of 2 needs 64 bytes here. If they are not there, this throws before m_frames is
    // assigned, so no partial list appears; bytes after the last frame are ignored.
    const std::vector<float> floats = cursor.ReadFloats(static_cast<std::size_t>(count) * FLOATS_PER_FRAME);
    run.m_frames = FloatsToFrames(floats, count);
}
