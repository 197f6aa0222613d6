// What the page (its console, the browser tests) can ask the running game: where the player is
// and whether the level has started.
// Plain numbers, so a script reads them without string marshalling: Module._cellbreak_player_x().
#include <emscripten/emscripten.h>

#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/characters/Player.h"

namespace {

// NaN while no player is in the scene.
float PlayerAxis(float engine::Vector3::*axis) {
    const Player* player = engine::FindObjectOfType<Player>();
    return player ? player->transform().position().*axis : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE float cellbreak_player_x() { return PlayerAxis(&engine::Vector3::x); }
EMSCRIPTEN_KEEPALIVE float cellbreak_player_z() { return PlayerAxis(&engine::Vector3::z); }
// 1 once the player has left the start screen's wait, 0 before, -1 without a player.
EMSCRIPTEN_KEEPALIVE int cellbreak_player_started() {
    const Player* player = engine::FindObjectOfType<Player>();
    if (!player) return -1;
    return player->IsState(Player::States::WAITING_START_GAME) ? 0 : 1;
}
}
