// Ghost files as the ghost manager loads them: any bytes either give a run whose frames write and
// read back unchanged, or one log line saying why the file cannot be read.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz_support.h"
#include "game/ghosts/GhostFileFormat.h"
#include "game/ghosts/GhostIoError.h"
#include "game/ghosts/GhostManager.h"
#include "game/ghosts/StreamingAssets.h"

namespace {

using fuzz_support::Require;

// A GhostIoError becomes an empty optional, so callers can ask whether the bytes are readable. Any
// other exception passes through and ends the fuzz run, which makes it a finding rather than a
// refusal.
std::optional<GhostRunData> Decoded(std::span<const std::uint8_t> bytes) {
    GhostRunData run;
    try {
        GhostFileFormat::Decode(bytes, run);
    } catch (const GhostIoError&) {
        return std::nullopt;
    }
    return run;
}

std::vector<std::uint8_t> Encoded(const GhostRunData& run) {
    // value() throws when the run has no frames, so a decoded run that reached this point without
    // them would fail here too.
    return GhostFileFormat::Encode(run.m_recordingTime, run.m_frameRate, run.m_frames.value());
}

// Event masks are stored as floats, so a large mask may come back rounded once; from then on the
// bytes must stay the same.
void CheckRoundTrip(const GhostRunData& run) {
    // The first text is not compared with the input, because rounding may change it: a mask of
    // 16777217 has no exact float and becomes 16777216. That value is exact, so the second text
    // must equal the third.
    const std::vector<std::uint8_t> once = Encoded(run);
    const std::optional<GhostRunData> reread = Decoded(once);
    Require(reread.has_value(), "a written ghost file cannot be read back");
    Require(reread->m_frames->size() == run.m_frames->size(), "the frame count changed on the way back");
    const std::vector<std::uint8_t> twice = Encoded(*reread);
    const std::optional<GhostRunData> again = Decoded(twice);
    Require(again.has_value() && Encoded(*again) == twice, "ghost files do not settle after one round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // Decoding directly in memory gives the answer that the manager's path through a file is held
    // to below.
    const std::optional<GhostRunData> expected = Decoded(bytes);
    if (expected) CheckRoundTrip(*expected);

    const fuzz_support::FreshEngine freshEngine;
    const std::filesystem::path root = fuzz_support::ScratchDir() / "StreamingAssets";
    std::filesystem::create_directories(root / GhostManager::STORE_PATH);
    fuzz_support::WriteFile(root / GhostManager::STORE_PATH / "Track_l1_g0", fuzz_support::AsText(data, size));
    StreamingAssets::OverridePath(root.string());

    std::shared_ptr<const GhostManager::GhostData> loaded;
    {
        // The capture opens just before the load and closes with this block, so the lines counted
        // below come from the load alone.
        engine::LogCapture capture(true);
        // The callback writes to a local by reference, so it has to run before this function
        // returns; the check after the call insists that it already has.
        GhostManager::Instance()->LoadGhostData("Track_l1_g0", [&](std::shared_ptr<const GhostManager::GhostData> run) {
            loaded = std::move(run);
        });
        Require(loaded != nullptr, "loading a ghost file from a folder did not finish at once");
        if (expected) {
            fuzz_support::RequireNoRejectionLine(capture, "the ghost file reader");
            Require(loaded->m_frames.has_value() && loaded->m_frames->size() == expected->m_frames->size(),
                    "the loaded run lacks frames of its file");
            // Compared by bits, since a NaN frame rate taken from the file would never equal
            // itself.
            Require(std::bit_cast<std::uint32_t>(loaded->m_frameRate) ==
                        std::bit_cast<std::uint32_t>(expected->m_frameRate),
                    "the loaded run has another frame rate");
        } else {
            fuzz_support::RequireOneRejectionLine(capture, "the ghost file reader",
                                                  GhostIoError::FailureText(GhostIoError::Stage::Read));
            // A refused file still has to reach the callback with a run object; the missing frames
            // are what tell the caller that nothing was read.
            Require(!loaded->m_frames.has_value(), "a file that cannot be read gave frames");
        }
    }
    // The override outlives this call unless it is cleared, and the fuzzer feeds many inputs to
    // one process.
    StreamingAssets::OverridePath(std::nullopt);
    return 0;
}
