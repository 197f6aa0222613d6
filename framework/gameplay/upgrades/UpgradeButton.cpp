/*
 * Keeps one upgrade's button in step with the bank's balance and the upgrade manager's table.
 * Start, later enables and money changes all lead to UpdateUI, which rereads level, cost and cap
 * and from them sets the texts, the hint, whether the button can be pressed and its animation.
 * OnPressed pays through the bank first, then raises the level, resets the stored counters and
 * refreshes. The upgrade named by m_type must be registered before the first refresh, because the
 * manager throws for an unknown name.
 */
#include "framework/gameplay/upgrades/UpgradeButton.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioSoundList.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/gameplay/upgrades/NumberFormat.h"
#include "framework/gameplay/upgrades/SimpleBank.h"
#include "framework/gameplay/upgrades/UpgradeManager.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(UpgradeButton, "UpgradeButton");
ENGINE_REGISTER_METHOD(UpgradeButton, OnPressed);
ENGINE_REGISTER_METHOD(UpgradeButton, PlayPressAnim);

using PXCore::Pallix;

namespace {

// A local static is built on first use, so the source can be set before or after other static
// objects are initialised. Its two functions stay empty until then, which is why Awake and
// OnDestroy test them.
UpgradeButton::GameStartedSource& GameStarted() {
    static UpgradeButton::GameStartedSource source;
    return source;
}

// Awake and OnDestroy both build their handler here, so the one removed binds the same object and
// method as the one added.
SimpleBank::MoneyDelegate MoneyHandler(UpgradeButton& button) {
    return SimpleBank::MoneyDelegate::Bind(&button, &UpgradeButton::HandleMoneyValueChanged);
}

UpgradeButton::GameStartedHandler StartHandler(UpgradeButton& button) {
    return UpgradeButton::GameStartedHandler::Bind(&button, &UpgradeButton::HandleGameStarted);
}

}  // namespace

// Set this before the first button wakes: a button already awake is not joined to the new source.
void UpgradeButton::SetGameStartedSource(GameStartedSource source) { GameStarted() = std::move(source); }

void UpgradeButton::Reflect(engine::Fields& f) {
    BaseBehaviour::Reflect(f);
    f("m_type", m_type);
    f("m_levelString", m_levelString);
    f("m_costValueFormat", m_costValueFormat);
    f("m_level", m_level);
    f("m_cost", m_cost);
    f("m_name", m_name);
    f("m_value", m_value);
    f("m_button", m_button);
    f("m_FTUEUpgradeArrow", m_FTUEUpgradeArrow);
    f("m_uiBlocker", m_uiBlocker);
    f("m_uiAnimator", m_uiAnimator);
    f("m_onPressVFX", m_onPressVFX);
    f("m_costType", m_costType);
}

void UpgradeButton::Awake() {
    SimpleBank::MoneyValueChanged.Subscribe(MoneyHandler(*this));
    if (GameStarted().subscribe) GameStarted().subscribe(StartHandler(*this));
    m_subscribed = true;
}

void UpgradeButton::OnDestroy() {
    BaseBehaviour::OnDestroy();
    // A button destroyed before it ever woke has joined nothing and has nothing to leave.
    if (!m_subscribed) return;
    SimpleBank::MoneyValueChanged.Unsubscribe(MoneyHandler(*this));
    if (GameStarted().unsubscribe) GameStarted().unsubscribe(StartHandler(*this));
}

void UpgradeButton::Start() {
    m_started = true;
    UpgradeManager& manager = *UpgradeManager::Instance();
    if (m_name) m_name->SetText(manager.GetName(m_type));
    const std::int32_t order = manager.GetOrder(m_type);
    // The sign is checked before the cast because a negative order would become a huge unsigned
    // index.
    if (order >= 0) transform().SetSiblingIndex(static_cast<std::size_t>(order));
    // Counts one affordable showing per Start, not per refresh, and does so before UpdateUI so
    // that this showing already counts. With a threshold of 3 and a stored count of 2, the hint
    // appears now.
    if (SimpleBank::Instance()->CanAfford(manager.GetCost(m_type)))
        Pallix::IncrementAndSetInt(AFFORD_COUNT_KEY, m_type);
    UpdateUI();
}

void UpgradeButton::OnEnable() {
    // An enable before Start is left to Start, which makes the first refresh itself.
    if (m_started) UpdateUI();
}

void UpgradeButton::HandleMoneyValueChanged(std::int64_t) { UpdateUI(); }

// Returns a reference, so the fallback has to be static; a temporary string would be gone before
// the caller read it.
const std::string& UpgradeButton::CostFormat() const {
    static const std::string fallback = DEFAULT_COST_FORMAT;
    return m_costValueFormat.empty() ? fallback : m_costValueFormat;
}

void UpgradeButton::UpdateUI() {
    // Only the cost text and the button are required; the other references are tested before use
    // and may stay unset.
    if (!m_cost || !m_button)
        throw std::logic_error("UpgradeButton on \"" + gameObject().name() + "\" needs its cost text and button");
    const UpgradeManager& manager = *UpgradeManager::Instance();
    // Levels are stored from 0 but shown from 1, so a new upgrade at level 0 reads as level 1.
    if (m_level) m_level->SetText(FillPlaceholder(m_levelString, std::to_string(manager.GetLevel(m_type) + 1)));
    // Kept for the callback in PlayPressAnim, which checks affordability against this price later.
    m_upgradeCost = manager.GetCost(m_type);
    m_cost->SetText(manager.GetCostFormatted(m_type, -1, CostFormat()));
    if (m_value) m_value->SetText(manager.GetValueFormatted(m_type, -1));

    const bool atCap = manager.IsAtLevelCap(m_type);
    const bool canPay = SimpleBank::Instance()->CanAfford(m_upgradeCost);
    // Only a button with an arrow reports its hint to the manager, so an upgrade without one keeps
    // its flag false there.
    if (m_FTUEUpgradeArrow) ShowHint(HintWanted(atCap, canPay));
    // The cap outranks the balance: a finished upgrade cannot be pressed even when the coins would
    // suffice.
    if (atCap) {
        m_button->SetInteractable(false);
    } else if (m_costType == CostType::MONEY) {
        m_button->SetInteractable(canPay);
    }
    PlayStateAnimation(canPay);
}

// An upgrade never bought hints as soon as it is affordable. After a purchase it must also reach
// the threshold of affordable showings: 3 asks for three since the last purchase, 0 hints at once
// and -1 never.
bool UpgradeButton::HintWanted(bool atCap, bool canPay) const {
    if (atCap || !canPay) return false;
    if (!Pallix::GetBool(PURCHASED_KEY, false, m_type)) return true;
    const std::int32_t threshold = UpgradeManager::Instance()->GetAttemptsWhilstAvailableBeforeUpgradeHint(m_type);
    return threshold != -1 && Pallix::GetInt(AFFORD_COUNT_KEY, 0, m_type) >= threshold;
}

void UpgradeButton::ShowHint(bool show) {
    UpgradeManager& manager = *UpgradeManager::Instance();
    // The flag is stored before AreAllHintsActive is asked below, so the answer includes this
    // button's new state.
    manager.SetUpgradeHintActive(m_type, show);
    m_FTUEUpgradeArrow->SetActive(show);
    if (manager.GetForceUpdateOnHint(m_type) && m_uiBlocker) m_uiBlocker->SetActive(manager.AreAllHintsActive());
}

void UpgradeButton::PlayStateAnimation(bool canPay) {
    if (!m_uiAnimator) return;
    if (UpgradeManager::Instance()->IsAtLevelCap(m_type)) {
        m_uiAnimator->PlayAnimation(ANIM_MAX);
    } else if (m_costType == CostType::MONEY) {
        m_uiAnimator->PlayAnimation(canPay ? ANIM_DEFAULT : ANIM_DISABLED);
    }
}

void UpgradeButton::OnPressed() {
    UpgradeManager& manager = *UpgradeManager::Instance();
    SimpleBank& bank = *SimpleBank::Instance();
    const std::int64_t cost = manager.GetCost(m_type);
    // The cap is tested first because Purchase takes the coins as soon as it succeeds. Purchase
    // also announces the new balance, so a refresh may run while the level and price are still the
    // old ones; the UpdateUI at the end corrects it.
    if (manager.IsAtLevelCap(m_type) || !bank.Purchase(cost)) {
        if (m_button) m_button->SetInteractable(false);
        return;
    }
    if (const PXAudio::AudioSoundList* sounds = Pallix::Audio().AudioSoundList())
        Pallix::PlayOneShotSFX(sounds->UpgradeButton, 1.0f, 2, 1.0f);
    // The count of affordable showings starts again with each purchase, so the next hint has to be
    // earned anew.
    Pallix::SetInt(AFFORD_COUNT_KEY, 0, m_type);
    SpawnPressEffect();
    manager.Upgrade(m_type, false);
    Pallix::SetInt(UNAFFORD_COUNT_KEY, 0, m_type);
    // From here on HintWanted applies the threshold rule instead of hinting at once.
    Pallix::SetBool(PURCHASED_KEY, true, m_type);
    // Also plays the state animation for the new level.
    UpdateUI();
}

void UpgradeButton::SpawnPressEffect() {
    if (!m_onPressVFX) return;
    engine::GameObject* effect = engine::Instantiate(*m_onPressVFX, &transform());
    effect->SetActive(true);
    StartRoutine(DestroyLater(engine::Ref<engine::GameObject>(effect)));
}

// The reference is taken by value so that the coroutine keeps its own copy across the wait, after
// SpawnPressEffect has returned.
engine::Routine UpgradeButton::DestroyLater(engine::Ref<engine::GameObject> effect) {
    co_await engine::WaitForSeconds{VFX_PRESS_SPAWN_TIME};
    engine::Destroy(effect.Get());
}

void UpgradeButton::PlayPressAnim() {
    if (!m_uiAnimator) return;
    // The callback can outlive the button, so it holds a Ref and tests it instead of capturing
    // `this`.
    engine::Ref<UpgradeButton> self(this);
    m_uiAnimator->PlayAnimation(ANIM_PRESS, [self] {
        if (!self || !self->m_uiAnimator) return;
        const bool canPay = SimpleBank::Instance()->CanAfford(self->m_upgradeCost);
        self->m_uiAnimator->PlayAnimation(canPay ? ANIM_DEFAULT : ANIM_DISABLED);
    });
}

// A chance of 25 succeeds for the draws 0 to 24, which is 25 in 100; 0 never succeeds and 100
// always does.
bool UpgradeButton::RandomVideoRewardChance() const {
    return engine::Random::Range(0, UpgradeManager::MAX_CHANCE_FREE_UPGRADE) <
           UpgradeManager::Instance()->GetFreeUpgradeAfterUpgradingChance(m_type);
}

}  // namespace PXGameplay
