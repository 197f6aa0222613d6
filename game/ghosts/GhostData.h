#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// One sample of a ghost run.
struct GhostFrame {
    engine::Vector3 position;
    engine::Quaternion rotation;
    // Bit e set: gameplay event e happened since the previous sample.
    std::int32_t frameEvent = 0;

    bool operator==(const GhostFrame&) const = default;
};

// One loaded or saved ghost run; owned by whoever receives it.
struct GhostRunData {
    std::string m_fileName;  // no folder
    float m_recordingTime = 0.0f;
    float m_frameRate = 0.0f;
    // Absent when reading stopped before the frames.
    std::optional<std::vector<GhostFrame>> m_frames;
    float m_deltaTime = 0.0f;  // part of the record's shape; nothing reads or writes it
};
