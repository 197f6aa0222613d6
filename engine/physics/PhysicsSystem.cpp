#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/PlayerLoop.h"

namespace engine {

namespace {

// The frame loop calls this once per fixed step, after FixedUpdate.
[[maybe_unused]] const bool s_installed = (PlayerLoop::SetSystem(FrameStage::PhysicsStep,
                                                                 [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); }),
                                           true);

}  // namespace

}  // namespace engine
