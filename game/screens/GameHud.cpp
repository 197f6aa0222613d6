/*
 * Refreshes the progress bar, its marker and two counters in LateUpdate. It takes the player from
 * GameManager, and FollowPlayer records a new start whenever that player changes. The static
 * helpers turn positions, the flock and elapsed time into the values shown, while each Counter
 * remembers its last number and when it grew.
 */
#include "game/screens/GameHud.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/Player.h"
#include "game/core/GameManager.h"
#include "game/level/Inventory.h"

ENGINE_REGISTER_COMPONENT(GameHud, "GameHud");

namespace {

engine::GameObject* FindFinishLine() {
    // Takes the first match in the world's order, passing over templates and inactive objects,
    // which may carry the same tag.
    for (const auto& object : engine::World::Get().objects())
        if (object && !object->isTemplate() && object->activeInHierarchy() &&
            object->CompareTag(Player::FINISHLINE_TAG))
            return object.get();
    return nullptr;
}

}  // namespace

void GameHud::Reflect(engine::Fields& f) {
    f("m_progressFill", m_progressFill);
    f("m_progressMarker", m_progressMarker);
    f("m_keysText", m_keysText);
    f("m_freedText", m_freedText);
}

float GameHud::LevelProgress(float startZ, float finishZ, float z) {
    const float length = finishZ - startZ;
    // Avoids dividing by almost zero, which also covers a level with no finish line, where
    // LateUpdate passes the start as the finish.
    if (std::fabs(length) < 1e-4f) return 0.0f;
    // The signs cancel when the level runs towards negative z: from 10 to -30, a player at 0 gives
    // -10 / -40 = 0.25.
    return std::clamp((z - startZ) / length, 0.0f, 1.0f);
}

int GameHud::FreedPrisoners(Player& player) {
    int alive = 0;
    // A reference that yields no character is skipped just like a dead one.
    for (const auto& prisoner : player.Prisoners())
        if (const Character* c = prisoner.Get(); c && !c->IsDead()) ++alive;
    return alive;
}

void GameHud::FollowPlayer(Player& player) {
    m_player.Reset(&player);
    m_startZ = player.transform().position().z;
    // May find nothing, in which case LateUpdate searches again.
    m_finishLine.Reset(FindFinishLine());
}

float GameHud::BounceScale(float elapsed) {
    constexpr float kSeconds = 0.35f, kHeight = 0.22f;
    if (elapsed < 0.0f || elapsed >= kSeconds) return 1.0f;
    const float t = elapsed / kSeconds;
    // The sine is 0 at both ends, so the scale starts and finishes at 1. Halfway, at 0.175 s, it
    // is 1 + 0.22 * 1 * 0.5 = 1.11.
    return 1.0f + kHeight * std::sin(t * engine::Mathf::PI) * (1.0f - t);
}

void GameHud::Show(engine::Text* text, int value, Counter& counter) {
    if (!text) return;
    // Unscaled time lets a bounce finish even when the game's time scale is 0.
    const double now = engine::Time::unscaledTimePrecise();
    if (value != counter.shown) {
        // The first number shown is where the level starts, not a gain.
        if (counter.shown >= 0 && value > counter.shown) counter.grewAt = now;
        text->SetText(std::to_string(value));
        counter.shown = value;
    }
    // The pill around the number bounces.
    if (engine::Transform* pill = text->transform().parent()) {
        // A negative grewAt means the number has never grown. The subtraction is done in double
        // and only the small difference becomes a float, so precision holds in long sessions.
        const float s = counter.grewAt < 0.0 ? 1.0f : BounceScale(static_cast<float>(now - counter.grewAt));
        if (pill->localScale().x != s) pill->SetLocalScale(engine::Vector3(s, s, 1.0f));
    }
}

void GameHud::LateUpdate() {
    // Looked up, never created: a screen shown without a level has nothing to report.
    if (!m_manager) m_manager.Reset(engine::FindObjectOfType<GameManager>());
    Player* player = m_manager ? m_manager->Player() : nullptr;
    if (!player) return;
    // A new level brings a new player: measure from where this one starts.
    if (player != m_player.Get()) FollowPlayer(*player);
    if (!m_finishLine) m_finishLine.Reset(FindFinishLine());

    // Without a finish line the length is 0 and progress reads 0.
    const float finishZ = m_finishLine ? m_finishLine->transform().position().z : m_startZ;
    const float progress = LevelProgress(m_startZ, finishZ, player->transform().position().z);
    if (engine::Image* fill = m_progressFill.Get()) fill->SetFillAmount(progress);
    if (engine::RectTransform* marker = m_progressMarker.Get()) {
        const engine::Vector2 anchor(progress, marker->anchorMin().y);
        // Both anchors get the same x, so the marker sits at one point along the bar, while their
        // y values are kept. Nothing is written while the player's progress is unchanged.
        if (marker->anchorMin().x != progress) {
            marker->SetAnchorMin(anchor);
            marker->SetAnchorMax(engine::Vector2(progress, marker->anchorMax().y));
        }
    }
    const Inventory* inventory = m_inventory.Get(player->gameObject());
    // A player without an inventory shows 0 keys.
    Show(m_keysText.Get(), inventory ? static_cast<int>(inventory->keys()) : 0, m_keys);
    Show(m_freedText.Get(), FreedPrisoners(*player), m_freed);
}
