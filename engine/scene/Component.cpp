/*
 * Forwards component queries to the owning game object, and behaviour state changes and routines
 * to the World and the RoutineScheduler. The forwarding accessors read m_gameObject unchecked, so
 * they may be called only once the component is attached.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

Transform& Component::transform() const { return m_gameObject->transform(); }
const std::string& Component::name() const { return m_gameObject->name(); }
const std::string& Component::tag() const { return m_gameObject->tag(); }
bool Component::CompareTag(std::string_view tag) const { return m_gameObject->CompareTag(tag); }
const std::string& Component::typeName() const { return ComponentRegistry::NameOf(*this); }

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // A behaviour not yet attached just stores the flag; the World isn't told.
    if (m_gameObject) World::Get().EnableChanged(*this);
}

// These bases run only where a subclass doesn't override the hook or calls the base, and they
// report to the World that the hook is idle for this behaviour.
void Behaviour::FixedUpdate() { World::Get().HookIsIdle(*this, World::kFixedUpdate); }
void Behaviour::Update() { World::Get().HookIsIdle(*this, World::kUpdate); }
void Behaviour::LateUpdate() { World::Get().HookIsIdle(*this, World::kLateUpdate); }

bool Behaviour::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && !m_gameObject->isTemplate();
}

// Needs an active, non-template object, but doesn't look at m_enabled, so a disabled behaviour can
// still start routines.
RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!m_gameObject || m_gameObject->isTemplate() || !m_gameObject->activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    return RoutineScheduler::Get().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Get().Stop(handle); }

// Matches on this behaviour as owner; if called from one of its own routines, that one runs on to
// its next suspension.
void Behaviour::StopAllRoutines() { RoutineScheduler::Get().StopAll(this); }

}  // namespace engine
