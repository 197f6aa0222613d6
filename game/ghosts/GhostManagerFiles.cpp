// The ghost manager's file side: names, the shuffled list of a level, saving and loading.
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/Web.h"
#include "game/ghosts/GhostFileFormat.h"
#include "game/ghosts/GhostFileIo.h"
#include "game/ghosts/GhostIoError.h"
#include "game/ghosts/GhostManager.h"
#include "game/ghosts/GhostPathRules.h"
#include "game/ghosts/StreamingAssets.h"

namespace {

// Where a file of the ghost folder lives: a path under the streaming-assets root, or a URL.
std::string GhostLocation(std::string_view relative) {
    return StreamingAssets::Join(StreamingAssets::Path(),
                                 std::string(GhostManager::STORE_PATH) + std::string(relative));
}

std::string RejectedPathMessage(std::string_view part, std::string_view violation) {
    return "ghost file path '" + std::string(part) + "' is refused: it contains " + std::string(violation) +
           " and would leave " + std::string(GhostManager::STORE_PATH);
}

// The bytes a finished request delivered; a failed request delivers none, and why is the message
// of the read error that follows.
std::vector<std::uint8_t> TakeBody(const engine::WebRequest& request) {
    const engine::WebResult& result = request.result();
    if (result.networkError) {
        throw GhostIoError(GhostIoError::Stage::Read, request.url() + ": " + result.errorText);
    }
    // Statuses 200 to 299 count as delivered, so a 404 with an error page in its body ends as a
    // read error instead of bytes to decode.
    if (result.httpStatus < 200 || result.httpStatus >= 300) {
        throw GhostIoError(GhostIoError::Stage::Read,
                           request.url() + ": HTTP status " + std::to_string(result.httpStatus));
    }
    return result.body;
}

}  // namespace

void GhostManager::LogFailure(const GhostIoError& error) {
    engine::Log::Error(std::string(error.what()) + GhostIoError::FailureText(error.stage()));
}

// Stores the finished run under the first free ghost number of the level. A GhostIoError on the
// way is logged and goes no further, so the caller gets no sign that the run was not written.
void GhostManager::SaveGhostData(int levelNumber) {
    GhostData run;
    run.m_recordingTime = m_finishingTime;
    run.m_frameRate = m_frameRate;
    run.m_frames = m_ghostDataList;
    run.m_fileName = NextFileName(levelNumber);

    // Written where NextFileName looked, so the free name and the written file always agree.
    const std::string location = GhostLocation(run.m_fileName);
    try {
        // Under a URL root the existence check finds no file and the name ends in _g0; this stops
        // such a location before it reaches the file writer.
        if (StreamingAssets::IsUrl(location)) {
            throw GhostIoError(GhostIoError::Stage::Create, location + ": the streaming-assets root is not a folder");
        }
        GhostFileIo::WriteAll(location, GhostFileFormat::Encode(run.m_recordingTime, run.m_frameRate, *run.m_frames));
        engine::Log::Info("Ghost run saved to " + location);
    } catch (const GhostIoError& error) {
        LogFailure(error);
    }
}

// Level 3 and ghost 0 give "Track_l3_g0". Each call also logs the name, so a search over ghost
// numbers logs one line per number tried.
std::string GhostManager::GhostFileName(int levelNum, int ghostNum) {
    std::string name = "Track_l" + std::to_string(levelNum) + "_g" + std::to_string(ghostNum);
    engine::Log::Info(name);
    return name;
}

bool GhostManager::GhostFileExists(int levelNum, int ghostNum, const std::optional<std::string>& inputDir) {
    std::string relative = GhostFileName(levelNum, ghostNum);
    // An empty folder names the ghost folder itself.
    if (inputDir && !inputDir->empty()) {
        if (const std::string_view violation = GhostPathRules::Violation(*inputDir); !violation.empty()) {
            engine::Log::Warning(RejectedPathMessage(*inputDir, violation));
            return false;
        }
        relative = *inputDir + "/" + relative;
    }
    const std::string location = GhostLocation(relative);
    // The file system cannot look behind a URL, so such a location counts as having no file.
    if (StreamingAssets::IsUrl(location)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(location, ec);
}

// Tries ghost numbers from 0 up and stops at the first free one: with _g0, _g1 and _g3 on disk the
// result ends in _g2, so a gap is filled before the numbering grows.
std::string GhostManager::NextFileName(int levelNumber) const {
    int ghostNum = 0;
    while (GhostFileExists(levelNumber, ghostNum)) ++ghostNum;
    return GhostFileName(levelNumber, ghostNum);
}

// Counts the unbroken series that starts at 0: with _g0, _g1 and _g3 on disk the answer is 2 and
// _g3 is left out.
int GhostManager::FileCount(int level) const {
    int count = 0;
    while (GhostFileExists(level, count)) ++count;
    return count;
}

void GhostManager::BuildRandomisedListOfFilenamesForLevel(int levelNumber) {
    const int n = FileCount(levelNumber);
    m_randomisedFileNames.clear();
    for (int ghostNum = 0; ghostNum < n; ++ghostNum)
        m_randomisedFileNames.push_back(GhostFileName(levelNumber, ghostNum));
    // Fisher-Yates shuffle: Range leaves out its upper bound, so j runs from 0 to k and an entry
    // may stay put. An empty list starts k at -1 and skips the loop.
    for (int k = n - 1; k >= 1; --k) {
        const int j = engine::Random::Range(0, k + 1);
        std::swap(m_randomisedFileNames[static_cast<std::size_t>(k)],
                  m_randomisedFileNames[static_cast<std::size_t>(j)]);
    }
    // The new list may be shorter than the old one, so a kept index could point past its end.
    m_nextRandomFileNameIndex = 0;
}

// Deals the shuffled names in turn and wraps round: three names come out at index 0, 1, 2 and then
// 0 again, in the same order until the list is rebuilt.
std::string GhostManager::RandomGhostFilename() {
    if (m_randomisedFileNames.empty()) {
        throw std::logic_error(
            "RandomGhostFilename: the list of ghost files is empty (build it for a level with ghost files first)");
    }
    std::string name = m_randomisedFileNames[static_cast<std::size_t>(m_nextRandomFileNameIndex)];
    m_nextRandomFileNameIndex = (m_nextRandomFileNameIndex + 1) % static_cast<int>(m_randomisedFileNames.size());
    return name;
}

void GhostManager::LoadRandomGhostData(LoadCallback callback) {
    LoadGhostData(RandomGhostFilename(), std::move(callback));
}

// A missing callback throws, while a refused path is logged as a failed open and returns without
// calling the callback.
void GhostManager::LoadGhostData(const std::string& fileName, LoadCallback callback) {
    if (!callback) throw std::invalid_argument("LoadGhostData('" + fileName + "'): a callback is required");
    if (const std::string_view violation = GhostPathRules::Violation(fileName); !violation.empty()) {
        LogFailure(GhostIoError(GhostIoError::Stage::Open, RejectedPathMessage(fileName, violation)));
        return;
    }
    StartRoutine(LoadRoutine(fileName, std::move(callback)));
}

// Both parameters are taken by value because the routine can pause at co_await after the caller's
// own string is gone; the copies live in the coroutine frame.
engine::Routine GhostManager::LoadRoutine(std::string fileName, LoadCallback callback) {
    const std::string location = GhostLocation(fileName);
    auto run = std::make_shared<GhostData>();
    run->m_fileName = fileName;
    std::vector<std::uint8_t> bytes;
    // Holds an error from either kind of read, so that one handler below logs it and decoding is
    // skipped.
    std::optional<GhostIoError> readFailure;

    if (StreamingAssets::IsUrl(location)) {
        const std::shared_ptr<engine::WebRequest> request = engine::Web::Get(location);
        // A named awaitable: g++ 12 destroys a temporary awaitable in co_await twice, which frees
        // the captured request twice.
        const engine::WaitUntil untilDone{[request] { return request->isDone(); }};
        co_await untilDone;
        try {
            bytes = TakeBody(*request);
        } catch (const GhostIoError& error) {
            readFailure = error;
        }
    } else {
        try {
            bytes = GhostFileIo::ReadAll(location);
        } catch (const GhostIoError& error) {
            // A file that cannot be opened ends the routine without the callback, while a read
            // that fails at a later stage still reaches it.
            if (error.stage() == GhostIoError::Stage::Open) {
                LogFailure(error);
                co_return;
            }
            readFailure = error;
        }
    }

    try {
        if (readFailure) throw *readFailure;
        GhostFileFormat::Decode(bytes, *run);
    } catch (const GhostIoError& error) {
        LogFailure(error);
    }
    // Also reached after a failed read or decode, so the receiver must cope with a run that has
    // its file name but perhaps no frames.
    callback(std::move(run));
}
