#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/core/events/Handler.h"
#include "framework/core/singleton/BaseBehaviour.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace PXCore::UI {
class UIAnimator;
}

namespace PXGameplay {

enum class CostType : std::int32_t { MONEY = 0 };

// Buys the next level of one upgrade: shows its level, cost and effect, is pressable exactly when
// the bank can pay, and points at itself with a hint arrow while the player should buy it.
class UpgradeButton : public PXCore::Utils::BaseBehaviour {
public:
    static constexpr const char* ANIM_DEFAULT = "Default";
    static constexpr const char* ANIM_DISABLED = "Disabled";
    static constexpr const char* ANIM_MAX = "Max";
    static constexpr const char* ANIM_PRESS = "Press";
    static constexpr const char* ANIM_VIDEOREWARD = "VideoReward";
    static constexpr float VFX_PRESS_SPAWN_TIME = 1.0f;
    static constexpr const char* DEFAULT_COST_FORMAT = "#,##0";
    static constexpr const char* AFFORD_COUNT_KEY = "upgrade_afford_cost";
    static constexpr const char* UNAFFORD_COUNT_KEY = "upgrade_unafford_cost";
    static constexpr const char* PURCHASED_KEY = "upgrade_purchased";

    // The game's start notification belongs to the game; the game plugs in how to join and leave it.
    using GameStartedHandler = PXCore::Handler<>;
    struct GameStartedSource {
        std::function<void(const GameStartedHandler&)> subscribe;
        std::function<void(const GameStartedHandler&)> unsubscribe;
    };
    static void SetGameStartedSource(GameStartedSource source);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

    // The button's handler.
    void OnPressed();
    void UpdateUI();
    void PlayPressAnim();
    // A uniform draw from 0 to 99 below the upgrade's free-upgrade chance.
    bool RandomVideoRewardChance() const;

    void HandleMoneyValueChanged(std::int64_t money);
    void HandleGameStarted() {}

    std::int64_t upgradeCost() const { return m_upgradeCost; }

private:
    void ShowHint(bool show);
    bool HintWanted(bool atCap, bool canPay) const;
    void PlayStateAnimation(bool canPay);
    void SpawnPressEffect();
    engine::Routine DestroyLater(engine::Ref<engine::GameObject> effect);
    const std::string& CostFormat() const;

    std::string m_type;
    std::string m_levelString = "Level {0}";
    // Empty means DEFAULT_COST_FORMAT.
    std::string m_costValueFormat;
    engine::Ref<engine::Text> m_level;
    engine::Ref<engine::Text> m_cost;
    engine::Ref<engine::Text> m_name;
    engine::Ref<engine::Text> m_value;
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::GameObject> m_FTUEUpgradeArrow;
    engine::Ref<engine::GameObject> m_uiBlocker;
    engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;
    // An inactive object copied under the button on every purchase.
    engine::Ref<engine::GameObject> m_onPressVFX;
    CostType m_costType = CostType::MONEY;

    std::int64_t m_upgradeCost = 0;
    bool m_started = false;
    bool m_subscribed = false;
};

}  // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::CostType, {"MONEY", PXGameplay::CostType::MONEY});
