/*
 * Destroys the notice's whole game object as soon as the component is disabled.
 */
#include "game/level/KeyNotice.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

ENGINE_REGISTER_COMPONENT(KeyNotice, "KeyNotice");

void KeyNotice::OnDisable() { engine::Destroy(&gameObject()); }
