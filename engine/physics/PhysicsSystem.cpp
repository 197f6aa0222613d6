#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/PlayerLoop.h"

namespace engine {

namespace {

bool Install() {
    // The frame loop calls this once per fixed step, after FixedUpdate.
    PlayerLoop::SetSystem(FrameStage::PhysicsStep, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); });
    // The world empties as its objects go; a fresh engine also starts from the default settings.
    AddEngineResetListener([] { Physics::ResetSettings(); });
    return true;
}

[[maybe_unused]] const bool s_installed = Install();

}  // namespace

}  // namespace engine
