// What the page (its console, the browser tests) can ask the running game: where the player is,
// whether the level has started, and a web request through the engine's own client.
// Plain numbers, so a script reads them without string marshalling: Module._cellbreak_player_x().
#include <emscripten/emscripten.h>

#include <cstdio>
#include <limits>
#include <string>

#include "engine/net/Web.h"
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
// GETs `url` with the engine's web client; when it is done, prints one line to the console:
// "web get <url>: HTTP <status>, <n> bytes" or "web get <url>: network error (<text>)".
EMSCRIPTEN_KEEPALIVE void cellbreak_web_get(const char* url) {
    engine::Web::Get(url)->OnDone([](const engine::WebRequest& request) {
        const engine::WebResult& result = request.result();
        if (result.networkError)
            std::printf("web get %s: network error (%s)\n", request.url().c_str(), result.errorText.c_str());
        else
            std::printf("web get %s: HTTP %ld, %zu bytes\n", request.url().c_str(), result.httpStatus,
                        result.body.size());
        std::fflush(stdout);
    });
}
}
