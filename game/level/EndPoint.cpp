/*
 * Hands its object's world position to the game manager once, when it starts.
 */
#include "game/level/EndPoint.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/core/GameManager.h"

ENGINE_REGISTER_COMPONENT(EndPoint, "EndPoint");

void EndPoint::Start() { GameManager::Instance()->RegisterEndPoint(transform().position()); }
