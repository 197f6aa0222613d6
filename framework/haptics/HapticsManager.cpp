/*
 * Plays haptic pulses through a back-end chosen in Initialise, which must run before any pulse can
 * come out. Single pulses and bursts meet in Trigger, where the back-end, the cached support flag
 * and the stored switch are checked. Update adds a pulse for pressed controls, going through the
 * haptics service.
 */
#include "framework/haptics/HapticsManager.h"

#include <random>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "framework/core/services/Pallix.h"
#include "framework/haptics/HapticsAndroid.h"

namespace PXHaptics {

ENGINE_REGISTER_COMPONENT(HapticsManager, "HapticsManager");

namespace {

constexpr const char* HAPTIC_ENABLED_KEY = "haptic_enabled";

}  // namespace

void HapticsManager::Initialise() { Initialise(std::make_unique<HapticsAndroid>()); }

void HapticsManager::Initialise(std::unique_ptr<HapticsBase> haptics) {
    m_haptics = std::move(haptics);
    // Support is asked once and cached; a null back-end counts as unsupported.
    m_supported = m_haptics && m_haptics->IsSupported();
}

bool HapticsManager::Enabled() const { return PXCore::Pallix::GetBool(HAPTIC_ENABLED_KEY, true); }

void HapticsManager::SetEnabled(bool enabled) { PXCore::Pallix::SetBool(HAPTIC_ENABLED_KEY, enabled); }

void HapticsManager::Trigger(HapticType type) {
    if (m_haptics && m_supported && Enabled()) m_haptics->Trigger(type);
}

void HapticsManager::TriggerBurst(int amount, float timeBetween, HapticType type, bool useRealTime) {
    StartRoutine(Burst(amount, timeBetween, type, useRealTime));
}

// Zero or a negative amount gives no pulse. Trigger reads the switch each time, so turning haptics
// off during a burst silences the remaining pulses while the waits run on.
engine::Routine HapticsManager::Burst(int amount, float timeBetween, HapticType type, bool useRealTime) {
    // A generator of its own, seeded from the global one so that seeded runs repeat.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(engine::Random::Range(1, 1 << 30)));
    // The generator yields 1 to 2147483646, so span is 2147483646 and the largest r is 2147483645
    // / 2147483646, just below 1.
    const double span = static_cast<double>(generator.max() - generator.min()) + 1.0;
    for (int i = 0; i < amount; ++i) {
        Trigger(type);
        const double r = static_cast<double>(generator() - generator.min()) / span;  // in [0, 1)
        const float wait = static_cast<float>(timeBetween * r);
        if (useRealTime) {
            co_await engine::WaitForSecondsRealtime{wait};
        } else {
            co_await engine::WaitForSeconds{wait};
        }
    }
}

void HapticsManager::Update() {
    if (!engine::Input::GetMouseButtonDown(0) || !Enabled()) return;
    const engine::EventSystem* events = engine::EventSystem::current();
    const engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected || !selected->GetComponent<engine::Selectable>()) return;
    // Controls carrying this tag opt out of the automatic pulse.
    if (selected->CompareTag(DONT_TRIGGER_HAPTIC_TAG)) return;
    if (auto* haptics = PXCore::Vavivaza::Instance().Haptics()) haptics->TriggerHaptics(HapticType::SELECTION);
}

}  // namespace PXHaptics
