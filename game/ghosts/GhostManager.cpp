/*
 * Samples a moving pose on a fixed time grid, whatever the rate of the calls. StartRecording sets
 * the start of the grid and writes frame 0, and each Record call then fills in the grid times
 * passed since the previous pose. Events wait in a queue until the next sample carries them as a
 * bit mask. FinishRecording notes the elapsed time and saves without ending the recording.
 */
#include "game/ghosts/GhostManager.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Time.h"
#include "game/ghosts/GhostFileFormat.h"

ENGINE_REGISTER_COMPONENT(GhostManager, "GhostManager");

bool GhostManager::RubberBandingOnPlay() {
    const GhostManager* instance = Instance();
    return instance != nullptr && instance->m_useRubberBandingOnPlay;
}

void GhostManager::Init() { m_record = false; }

void GhostManager::Reflect(engine::Fields& f) {
    SingletonComponent::Reflect(f);
    f("m_frameRate", m_frameRate);
    f("m_useRubberBandingOnPlay", m_useRubberBandingOnPlay);
}

float GhostManager::Clock() { return engine::Time::timeSinceLevelLoad(); }

void GhostManager::StartRecording(const engine::Vector3& pos, const engine::Quaternion& rot, float frameRate) {
    // Checked before anything changes, so a refused call keeps the run recorded before.
    const float rate = frameRate >= 0.0f ? frameRate : m_frameRate;
    // NaN fails the >= 0 test and would silently select the configured rate, so frameRate is
    // tested by itself. The negated comparison also refuses a configured rate that is NaN, which a
    // plain > would let through.
    if (std::isnan(frameRate) || !(rate <= MAX_FRAME_RATE)) {
        std::ostringstream message;
        message << "GhostManager: a frame rate of " << (std::isnan(frameRate) ? frameRate : rate)
                << " samples per second is not within 0.." << MAX_FRAME_RATE;
        throw std::invalid_argument(message.str());
    }
    m_ghostDataList.clear();
    m_pendingEvents.clear();
    // The rate used here replaces the configured one, so a later call with a negative rate reuses
    // it.
    m_frameRate = rate;
    // A rate of 0 (or a configured rate that is not positive) never makes a sample due: only frame 0
    // is kept. A negative interval would make every sample due forever.
    m_frameDuration = m_frameRate > 0.0f ? 1.0f / m_frameRate : std::numeric_limits<float>::infinity();

    m_lastRecordedPositionTime = Clock();
    m_lastRecordedPosition = Frame{pos, rot, 0};
    WriteFrame(pos, rot, 0);
    m_samplesWritten = 1;

    m_record = true;
    m_nextFrameTime = m_lastRecordedPositionTime + m_frameDuration;
    m_recordingStartTime = Clock();
}

void GhostManager::Record(const engine::Vector3& pos, const engine::Quaternion& targetRotation) {
    if (!m_record) return;
    const float now = Clock();
    // At 10 samples per second from time 0, calls at 0.05 and then 0.25 make the second write
    // samples for 0.1 and 0.2, with t at 0.25 and 0.75.
    while (m_nextFrameTime <= now) {
        // next > last always holds here (the previous call left every sample up to its own time
        // written), so the span is never zero.
        const float t = (m_nextFrameTime - m_lastRecordedPositionTime) / (now - m_lastRecordedPositionTime);
        // EncodeEvents empties the queue, so when several samples are due in one call the first
        // carries all the events and the others carry 0.
        WriteFrame(engine::Vector3::Lerp(m_lastRecordedPosition.position, pos, t),
                   engine::Quaternion::Lerp(m_lastRecordedPosition.rotation, targetRotation, t), EncodeEvents());
        ++m_samplesWritten;
        m_nextFrameTime = m_recordingStartTime + static_cast<float>(m_samplesWritten) * m_frameDuration;
    }
    // Stored even when no sample was due, so the next interpolation starts from the latest pose.
    m_lastRecordedPosition = Frame{pos, targetRotation, 0};
    m_lastRecordedPositionTime = now;
}

// Events still queued when StartRecording is called are dropped.
void GhostManager::RecordEvent(int recordedEvent) { m_pendingEvents.push_back(recordedEvent); }

void GhostManager::FinishRecording(int levelNumber) {
    m_finishingTime = Clock() - m_recordingStartTime;
    SaveGhostData(levelNumber);
}

int GhostManager::EncodeEvents() {
    std::uint32_t mask = 0;
    // Repeats of an event merge into one bit. Event 33 sets bit 1 and event -1 sets bit 31; the
    // unsigned 1 keeps that top shift well defined.
    for (int recordedEvent : m_pendingEvents) mask |= 1u << (static_cast<std::uint32_t>(recordedEvent) & 31u);
    m_pendingEvents.clear();
    return static_cast<int>(mask);
}

void GhostManager::WriteFrame(const engine::Vector3& pos, const engine::Quaternion& rot, int fEvent) {
    m_ghostDataList.push_back(Frame{pos, rot, fEvent});
}

std::vector<float> GhostManager::FramesToFloats(const std::vector<Frame>& frames) {
    return GhostFileFormat::FramesToFloats(frames);
}

std::vector<GhostManager::Frame> GhostManager::FloatsToFrames(std::span<const float> floatArray, int numFrames) {
    return GhostFileFormat::FloatsToFrames(floatArray, numFrames);
}
