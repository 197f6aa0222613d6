/*
 * Turns the key a little each frame and, when asked, swaps it for a copy of its notice placed over
 * the given player position.
 */
#include "game/level/Key.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

ENGINE_REGISTER_COMPONENT(Key, "Key");

void Key::Update() { Rotate(); }

void Key::Rotate() { transform().Rotate({0.0f, m_rotationSpeed * engine::Time::deltaTime(), 0.0f}); }

void Key::SpawnKeyCanvas(const engine::Vector3& playerPos) {
    const engine::GameObject* notice = m_keyCanvas.Get();
    // Checked before anything is spawned or destroyed, so a key without a notice stays in the
    // level.
    if (!notice) throw std::logic_error("key '" + name() + "' has no notice to show (m_keyCanvas)");
    const engine::Transform& placement = notice->transform();
    // Only the template's height is used: at y 2, with the player at y 0.5, the notice appears at
    // 2.5.
    const engine::Vector3 above{playerPos.x, playerPos.y + placement.position().y, playerPos.z};
    engine::Instantiate(*notice, above, placement.rotation());
    Destroy();
}

void Key::Destroy() { engine::Destroy(&gameObject()); }

void Key::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_rotationSpeed", m_rotationSpeed);
    f("m_keyCanvas", m_keyCanvas);
}
