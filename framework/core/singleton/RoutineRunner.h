#pragma once

#include "engine/routine/Routine.h"
#include "framework/core/singleton/SingletonComponent.h"

namespace PXCore {

// Runs timed routines for plain objects that have no behaviour of their own (volume fades).
class RoutineRunner : public SingletonComponent<RoutineRunner> {
public:
    engine::RoutineHandle Run(engine::Routine routine);
    void Stop(const engine::RoutineHandle& routine);
};

}  // namespace PXCore
