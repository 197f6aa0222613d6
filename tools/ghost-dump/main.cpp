// ghost-dump: prints a ghost file's header and frames.
//
//   ghost-dump FILE [--header-only]
//
// Exit code 0 when the whole file was read, 1 when it is unreadable or ends early (what was read
// is still printed), 2 for a usage error.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "game/ghosts/GhostData.h"
#include "game/ghosts/GhostFileFormat.h"
#include "game/ghosts/GhostFileIo.h"
#include "game/ghosts/GhostIoError.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: ghost-dump FILE [--header-only]\n");
    return 2;
}

// Lists the positions of the set bits, lowest first: a mask of 5 gives "0,2", and an empty mask
// gives "-" so the column is never blank.
std::string EventList(std::int32_t mask) {
    // Unsigned, so the right shift brings in zeros and the loop ends even for a negative mask; -1
    // lists 0 to 31.
    auto bits = static_cast<std::uint32_t>(mask);
    if (bits == 0) return "-";
    std::string list;
    for (int bit = 0; bits != 0; ++bit, bits >>= 1) {
        if ((bits & 1u) == 0) continue;
        if (!list.empty()) list += ',';
        list += std::to_string(bit);
    }
    return list;
}

// The count field of a file whose frames could not be read.
std::int32_t DeclaredFrameCount(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t bits = 0;
    // Builds the little-endian value from bytes 16 to 19, so 2C 01 00 00 gives 300. The indexing
    // is unchecked: the caller must first make sure the header is complete.
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[16 + i]) << (8 * i);
    return std::bit_cast<std::int32_t>(bits);
}

// Needs run.m_frames to be set, since it is dereferenced without a check.
void PrintFrames(const GhostRunData& run) {
    std::printf("%6s %9s %10s %10s %10s %9s %9s %9s %9s  %s\n", "frame", "time", "x", "y", "z", "qx", "qy", "qz", "qw",
                "events");
    const std::vector<GhostFrame>& frames = *run.m_frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const GhostFrame& f = frames[i];
        // Time comes from the frame's index: at 50 frames per second, frame 75 is at 1.5 s. A rate
        // of zero or less shows 0 on every row instead of dividing by it.
        const double time = run.m_frameRate > 0.0f ? static_cast<double>(i) / run.m_frameRate : 0.0;
        std::printf("%6zu %9.3f %10.4f %10.4f %10.4f %9.5f %9.5f %9.5f %9.5f  %s\n", i, time, f.position.x,
                    f.position.y, f.position.z, f.rotation.x, f.rotation.y, f.rotation.z, f.rotation.w,
                    EventList(f.frameEvent).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return Usage();
    const std::string path = argv[1];
    // The flag counts only after FILE; given alone, it is taken as the path.
    const bool headerOnly = argc == 3 && std::string_view(argv[2]) == "--header-only";
    if (argc == 3 && !headerOnly) return Usage();

    std::vector<std::uint8_t> bytes;
    try {
        bytes = GhostFileIo::ReadAll(path);
    } catch (const GhostIoError& error) {
        std::fprintf(stderr, "ghost-dump: %s\n", error.what());
        return 1;
    }

    GhostRunData run;
    std::string failure;
    // A decoding error is kept, not returned at once, so the report below can still show what the
    // file holds.
    try {
        GhostFileFormat::Decode(bytes, run);
    } catch (const GhostIoError& error) {
        failure = error.what();
    }

    std::printf("file:           %s\n", path.c_str());
    std::printf("size:           %zu bytes\n", bytes.size());
    // Each header value needs enough bytes to be present: a 12-byte file shows its recording time
    // but no frame rate.
    if (bytes.size() >= 8) std::printf("recording time: %.6g s\n", static_cast<double>(run.m_recordingTime));
    if (bytes.size() >= 16) std::printf("frame rate:     %.6g per second\n", static_cast<double>(run.m_frameRate));
    if (run.m_frames) {
        const std::size_t expected = GhostFileFormat::HEADER_SIZE + run.m_frames->size() * GhostFileFormat::FRAME_BYTES;
        std::printf("frames:         %zu\n", run.m_frames->size());
        if (bytes.size() != expected) {
            std::printf("trailing bytes: %zu after the last frame (ignored)\n", bytes.size() - expected);
        }
        if (!headerOnly) PrintFrames(run);
    } else if (bytes.size() >= GhostFileFormat::HEADER_SIZE) {
        // Integer division drops a partial last frame, so two and a half frames of data count as
        // 2.
        std::printf("frames:         %d declared, %zu whole frames present\n", DeclaredFrameCount(bytes),
                    (bytes.size() - GhostFileFormat::HEADER_SIZE) / GhostFileFormat::FRAME_BYTES);
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "ghost-dump: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
