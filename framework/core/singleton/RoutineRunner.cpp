/*
 * Exposes the component's own routine start and stop as public calls, so other objects can use
 * this singleton as host.
 */
#include "framework/core/singleton/RoutineRunner.h"

#include "engine/assets/ComponentRegistry.h"

namespace PXCore {

engine::RoutineHandle RoutineRunner::Run(engine::Routine routine) { return StartRoutine(std::move(routine)); }

void RoutineRunner::Stop(const engine::RoutineHandle& routine) { StopRoutine(routine); }

}  // namespace PXCore

ENGINE_REGISTER_COMPONENT(PXCore::RoutineRunner, "RoutineRunner");
