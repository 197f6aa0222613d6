#pragma once

#include <string>

#include "engine/scene/CachedComponent.h"
#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class GameManager;
class Inventory;
class Player;

// The game screen's heads-up display: how far the player has come from where the level started
// to its finish line (a horizontally filled bar, and a marker riding along it), the keys the player
// holds and the prisoners following it; a counter whose number grows gives a short bounce. Reads
// the level each frame after play has moved.
class GameHud : public engine::Behaviour {
public:
    // Share of the way from `startZ` to `finishZ` that `z` has covered, from 0 to 1; 0 when the
    // two are the same place.
    static float LevelProgress(float startZ, float finishZ, float z);
    // The prisoners of the player's flock that are still alive.
    static int FreedPrisoners(Player& player);
    // Scale of a counter `elapsed` seconds after its number grew: a bounce that settles at 1.
    static float BounceScale(float elapsed);

    void LateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    struct Counter {
        int shown = -1;
        double grewAt = -1.0;  // unscaled time
    };

    void FollowPlayer(Player& player);
    static void Show(engine::Text* text, int value, Counter& counter);

    engine::Ref<engine::Image> m_progressFill;
    engine::Ref<engine::RectTransform> m_progressMarker;
    engine::Ref<engine::Text> m_keysText;
    engine::Ref<engine::Text> m_freedText;

    engine::Ref<GameManager> m_manager;
    engine::Ref<Player> m_player;
    engine::Ref<engine::GameObject> m_finishLine;
    engine::CachedComponent<Inventory> m_inventory;
    float m_startZ = 0.0f;
    Counter m_keys;
    Counter m_freed;
};
