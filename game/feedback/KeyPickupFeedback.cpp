/*
 * Compares the key count with that of the previous update and answers a rise with one burst and
 * one sound, however many keys were gained at once.
 */
#include "game/feedback/KeyPickupFeedback.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "game/feedback/FeedbackSounds.h"
#include "game/level/Inventory.h"

ENGINE_REGISTER_COMPONENT(KeyPickupFeedback, "KeyPickupFeedback");

void KeyPickupFeedback::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_sounds", m_sounds);
    f("m_sparkle", m_sparkle);
    f("m_sparkleCount", m_sparkleCount);
}

void KeyPickupFeedback::Start() {
    m_inventory.Reset(GetComponent<Inventory>());
    // Keys held from the start become the baseline, so they set off nothing.
    if (const Inventory* inventory = m_inventory.Get()) m_keys = inventory->keys();
}

void KeyPickupFeedback::Update() {
    const Inventory* inventory = m_inventory.Get();
    if (!inventory) return;
    // Using a key on a door, or a restart, only lowers the count.
    if (inventory->keys() > m_keys) {
        if (engine::ParticleSystem* sparkle = m_sparkle.Get()) sparkle->Emit(m_sparkleCount);
        if (m_sounds) PlayFeedbackSound(m_sounds->m_keyPickup);
    }
    // Falls are stored too, so going from 2 to 1 and back to 2 counts as a gain.
    m_keys = inventory->keys();
}
