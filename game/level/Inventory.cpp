/*
 * Counts the keys picked up by touch and lets other code ask for one and use it up. The count
 * returns to zero at start and on each reset event, to which the component listens while enabled.
 */
#include "game/level/Inventory.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/events/GameplayEvents.h"
#include "game/level/Key.h"

ENGINE_REGISTER_COMPONENT(Inventory, "Inventory");

// Replaces any count that was read in through Reflect.
void Inventory::Start() { m_keys = 0; }

void Inventory::OnEnable() {
    GameplayEvents::ResetEvent.Subscribe(GameplayEvents::BasicDelegate::Bind(this, &Inventory::HandleResetEvent));
}

void Inventory::OnDisable() {
    GameplayEvents::ResetEvent.Unsubscribe(GameplayEvents::BasicDelegate::Bind(this, &Inventory::HandleResetEvent));
}

void Inventory::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(KEY_TAG)) return;
    Key* key = other.gameObject().GetComponent<Key>();
    // The tag alone is not enough: the canvas below is spawned by the Key component.
    if (!key) throw std::logic_error("object '" + other.gameObject().name() + "' is tagged \"Key\" but has no Key");
    ++m_keys;
    // Passes the position of this object, not that of the key.
    key->SpawnKeyCanvas(transform().position());
}

bool Inventory::HasObject(ObjectType objectType) const { return objectType == ObjectType::Key && m_keys > 0; }

void Inventory::UseObject(ObjectType objectType) {
    // A key count below zero would swallow the next key picked up.
    if (objectType == ObjectType::Key && m_keys > 0) --m_keys;
}

void Inventory::HandleResetEvent() { m_keys = 0; }

void Inventory::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_keys", m_keys);
}
