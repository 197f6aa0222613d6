#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "framework/core/singleton/SingletonComponent.h"
#include "game/ghosts/GhostData.h"

class GhostIoError;

// Records a character's run at a fixed sample rate into a ghost file, keeps a shuffled list of the
// ghost files of a level and reads ghost files back (from disk, or over HTTP when the
// streaming-assets root is a URL) for playback.
//
// Recording: StartRecording once, Record every frame, RecordEvent for events worth replaying,
// FinishRecording to write the file. Playback: BuildRandomisedListOfFilenamesForLevel, then
// LoadRandomGhostData or LoadGhostData.
class GhostManager : public PXCore::SingletonComponent<GhostManager> {
public:
    using Frame = GhostFrame;
    using GhostData = GhostRunData;
    // Receives the loaded run; on a read failure it holds what was read before the failure.
    using LoadCallback = std::function<void(std::shared_ptr<const GhostData>)>;

    static constexpr std::string_view STORE_PATH = "GhostData/";
    static constexpr int FRAME_SIZE = 8;
    static constexpr float DEFAULT_FRAME_RATE = 30.0f;
    // Far above any frame rate; a higher one only fills memory.
    static constexpr float MAX_FRAME_RATE = 1000.0f;

    // The configured flag of the instance; false while the application quits and there is none.
    static bool RubberBandingOnPlay();

    void Init() override;
    void Reflect(engine::Fields& f) override;

    // A negative frameRate keeps the configured rate; 0 records frame 0 only. A rate that is NaN,
    // infinite or above MAX_FRAME_RATE throws std::invalid_argument and changes nothing.
    void StartRecording(const engine::Vector3& pos, const engine::Quaternion& rot, float frameRate = -1.0f);
    // Writes every sample due by now, interpolated between the previous pose and this one.
    void Record(const engine::Vector3& pos, const engine::Quaternion& targetRotation);
    // Events 0..31; other numbers alias onto those bits.
    void RecordEvent(int recordedEvent);
    // Saves the run so far; recording goes on, so a later call saves the longer run under a new name.
    void FinishRecording(int levelNumber);
    void SaveGhostData(int levelNumber);

    static std::string GhostFileName(int levelNum, int ghostNum);
    // inputDir is a subfolder of the ghost folder; one that would leave it ("..", absolute) finds nothing.
    static bool GhostFileExists(int levelNum, int ghostNum, const std::optional<std::string>& inputDir = std::nullopt);
    std::string NextFileName(int levelNumber) const;
    int FileCount(int level) const;

    void BuildRandomisedListOfFilenamesForLevel(int levelNumber);
    // Round robin over the shuffled list; throws std::logic_error when it is empty.
    std::string RandomGhostFilename();
    void LoadRandomGhostData(LoadCallback callback);
    // fileName is relative to the ghost folder. Throws std::invalid_argument without a callback.
    void LoadGhostData(const std::string& fileName, LoadCallback callback);

    static std::vector<float> FramesToFloats(const std::vector<Frame>& frames);
    static std::vector<Frame> FloatsToFrames(std::span<const float> floatArray, int numFrames);

    // The mask of the pending events; empties the list.
    int EncodeEvents();
    void WriteFrame(const engine::Vector3& pos, const engine::Quaternion& rot, int fEvent);

    bool isRecording() const { return m_record; }
    float frameRate() const { return m_frameRate; }
    float finishingTime() const { return m_finishingTime; }
    const std::vector<Frame>& recordedFrames() const { return m_ghostDataList; }
    const std::vector<std::string>& randomisedFileNames() const { return m_randomisedFileNames; }

private:
    static engine::Routine LoadRoutine(std::string fileName, LoadCallback callback);
    static void LogFailure(const GhostIoError& error);
    // The clock recordings run on: seconds since the current level was loaded.
    static float Clock();

    float m_frameRate = DEFAULT_FRAME_RATE;
    bool m_useRubberBandingOnPlay = false;

    bool m_record = false;
    std::vector<int> m_pendingEvents;
    std::vector<Frame> m_ghostDataList;
    float m_nextFrameTime = 0.0f;
    float m_frameDuration = 0.0f;
    // Samples written since StartRecording; grid time k is start + k × m_frameDuration, computed
    // afresh rather than summed so that long runs do not drift off the grid.
    long m_samplesWritten = 0;
    Frame m_lastRecordedPosition;
    float m_lastRecordedPositionTime = 0.0f;
    float m_finishingTime = -1.0f;
    float m_recordingStartTime = 0.0f;

    std::vector<std::string> m_randomisedFileNames;
    int m_nextRandomFileNameIndex = 0;
};
