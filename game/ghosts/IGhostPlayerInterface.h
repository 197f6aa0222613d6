#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// Implemented by a character that re-runs a ghost: the ghost player tells it where to be, which
// recorded events to replay and when the run is over.
class IGhostPlayerInterface {
public:
    virtual ~IGhostPlayerInterface() = default;

    // Replay gameplay event number recordedEvent now.
    virtual void TriggerEvent(int recordedEvent) = 0;
    // While false the playback clock stands still.
    virtual bool IsMoving() = 0;
    // The run has reached its end.
    virtual void Finish() = 0;
    // The pose to take this physics step (world space).
    virtual void SetRecordData(const engine::Vector3& position, const engine::Quaternion& rotation) = 0;
};
