/*
 * Plays named animator states, reports when they finish and adjusts the object's position while
 * they run. PlayAnimation records the requested state as incoming; Update waits until the animator
 * reports that state, makes it active and from the next update on watches for its end. LateUpdate
 * then shifts the animated pose relative to the position held when play was requested. Active and
 * incoming states are kept as indices into m_animStates, so appending a state does not disturb
 * them.
 */
#include "framework/core/ui/UIAnimator.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER_COMPONENT(PXCore::UI::UIAnimator, "UIAnimator");

namespace PXCore::UI {

namespace {

// The first frame's nudge, so the animator's pose is applied before anything is drawn.
constexpr float FIRST_FRAME_STEP = 0.02f;

}  // namespace

// Throws without an animator, but returns quietly if the animator is disabled, the object is
// inactive, the name is not listed, or the state already plays and checkIsPlayingFirst is set. On
// those quiet returns onFinished is dropped uncalled and the current animation's callback stays in
// place.
void UIAnimator::PlayAnimation(std::string_view animationName, Callback onFinished, float startTime,
                               bool checkIsPlayingFirst, float crossFade, std::int32_t layer) {
    engine::Animator* animator = m_animator.Get();
    if (!animator) {
        throw std::logic_error("UIAnimator on '" + name() + "' has no animator to play \"" +
                               std::string(animationName) + "\"");
    }
    if (!animator->enabled()) return;
    if (checkIsPlayingFirst && animator->GetCurrentAnimatorStateInfo(layer).IsName(animationName)) return;
    if (!gameObject().activeSelf() || !gameObject().activeInHierarchy()) return;
    const std::optional<std::size_t> requested = IndexOfName(animationName);
    if (!requested) return;

    m_incomingUIAnimState = requested;
    // Replaces a callback still waiting from an earlier animation, which is then never called.
    m_animFinishedCallback = std::move(onFinished);

    const UIAnimState& state = m_animStates[*requested];
    // Taken before the new state moves the object, since ControlPosition measures from it.
    // Clearing m_relativePlacement lets the first relative offset go on without comparison to an
    // old placement.
    m_startPosition = transform().localPosition();
    m_relativePlacement.reset();
    m_isOverrideFirstPosition = state.overrideFirstPosition;
    m_isRelativePosition = state.isPositionRelative;
    m_layer = layer;

    if (crossFade > 0.0f) {
        animator->CrossFade(state.animationName, crossFade);
    } else {
        animator->Play(state.animationName, layer, startTime);
    }
    m_currentClipTime = 0.0f;
    // Holds the override blend at 0, and so the object at m_startPosition, until BecomeActive sees
    // the new state.
    m_animStarted = false;
}

std::string UIAnimator::GetCurrentAnim() const {
    return m_activeUIAnimState ? m_animStates[*m_activeUIAnimState].animationName : std::string();
}

void UIAnimator::AnimationFinished() {
    if (!m_animFinishedCallback) return;
    // Cleared first: the callback may well start the next animation with a callback of its own.
    Callback callback = std::move(m_animFinishedCallback);
    m_animFinishedCallback = nullptr;
    callback();
}

bool UIAnimator::HasAnimationStateWithName(std::string_view name) const { return IndexOfName(name).has_value(); }

// The pointer leads to the stored state, not a copy. Change the name through Rename, or the cached
// hash goes stale.
UIAnimState* UIAnimator::GetAnimStateFromAnimationName(std::string_view name) {
    const auto index = IndexOfName(name);
    return index ? &m_animStates[*index] : nullptr;
}

UIAnimState* UIAnimator::GetAnimStateFromAnimationNameHash(std::int32_t hash) {
    const auto index = IndexOfHash(hash);
    return index ? &m_animStates[*index] : nullptr;
}

// A listed name is ignored, since IndexOfName stops at the first match and would never reach a
// second entry.
void UIAnimator::AddState(std::string_view name) {
    if (HasAnimationStateWithName(name)) return;
    UIAnimState state;
    state.animationName = std::string(name);
    m_animStates.push_back(std::move(state));
}

// Keeps the entry's index and position flags and changes only its name. With three states, indices
// 0 to 2 are accepted and 3 throws.
void UIAnimator::ChangeAnimaState(std::size_t index, std::string_view animationName) {
    if (index >= m_animStates.size()) {
        throw std::out_of_range("UIAnimator on '" + name() + "' has no state at index " + std::to_string(index) +
                                " (it has " + std::to_string(m_animStates.size()) + ")");
    }
    m_animStates[index].Rename(std::string(animationName));
}

void UIAnimator::SetAnimator(engine::Animator* animator) { m_animator.Reset(animator); }

engine::Animator* UIAnimator::GetAnimator() const { return m_animator.Get(); }

void UIAnimator::SetAnimatorSpeed(float speed) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetSpeed(speed);
}

// While the animator is disabled, PlayAnimation returns without effect.
void UIAnimator::StopAnimator() {
    if (engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
}

// An animator already assigned takes precedence over the one on this object.
void UIAnimator::Awake() {
    if (!m_animator) m_animator.Reset(GetComponent<engine::Animator>());
}

void UIAnimator::Start() {
    if (!m_useFirstFrameHack) return;
    if (engine::Animator* animator = m_animator.Get()) animator->Advance(FIRST_FRAME_STEP);
}

void UIAnimator::OnEnable() {
    engine::Animator* animator = m_animator.Get();
    if (!animator) return;
    animator->SetEnabled(m_turnOnAnimatorOnActivate);
    // Resumes at the time last stored by Update: a state disabled at 0.4 of its length plays on
    // from 0.4.
    if (m_activeUIAnimState && m_continueAnimationOnActivate) {
        animator->Play(m_animStates[*m_activeUIAnimState].animationName, m_layer, m_currentClipTime);
    }
}

void UIAnimator::OnDisable() {
    if (engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
}

void UIAnimator::Update() {
    engine::Animator* animator = AnimatorWithLayer();
    if (!animator) return;
    const engine::AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo(m_layer);
    m_currentClipTime = current.normalizedTime;

    if (m_incomingUIAnimState) {
        // Until the animator has switched, what it reports belongs to the old state: no checks.
        if (current.shortNameHash == m_animStates[*m_incomingUIAnimState].GetAnimNameHash()) {
            BecomeActive(*m_incomingUIAnimState);
            m_incomingUIAnimState.reset();
        }
        // Also returns on the update that sees the switch, so a finish is reported one update
        // later at the earliest.
        return;
    }
    // The finish check must come first. If CheckStarted ran before it, the new state would already
    // be active and leaving the old one would go unnoticed.
    CheckFinished(current);
    CheckStarted(current);
}

void UIAnimator::LateUpdate() { ControlPosition(); }

void UIAnimator::Reflect(engine::Fields& f) {
    BaseBehaviour::Reflect(f);
    f("m_animStates", m_animStates);
    f("m_animator", m_animator);
    f("m_useFirstFrameHack", m_useFirstFrameHack);
    f("m_continueAnimationOnActivate", m_continueAnimationOnActivate);
    f("m_turnOnAnimatorOnActivate", m_turnOnAnimatorOnActivate);
}

std::optional<std::size_t> UIAnimator::IndexOfName(std::string_view name) const {
    for (std::size_t i = 0; i < m_animStates.size(); ++i) {
        if (m_animStates[i].animationName == name) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> UIAnimator::IndexOfHash(std::int32_t hash) {
    for (std::size_t i = 0; i < m_animStates.size(); ++i) {
        if (m_animStates[i].GetAnimNameHash() == hash) return i;
    }
    return std::nullopt;
}

// Without an active state this gives HASH_UNKNOWN, so CheckStarted can adopt the listed state the
// animator is in.
std::int32_t UIAnimator::ActiveHash() {
    return m_activeUIAnimState ? m_animStates[*m_activeUIAnimState].GetAnimNameHash() : UIAnimState::HASH_UNKNOWN;
}

// Reloads the position flags because the animator can also reach a state by its own transition,
// without PlayAnimation.
void UIAnimator::BecomeActive(std::size_t index) {
    m_activeUIAnimState = index;
    m_isOverrideFirstPosition = m_animStates[index].overrideFirstPosition;
    m_isRelativePosition = m_animStates[index].isPositionRelative;
    m_activeAnimHasFinished = false;
    m_animStarted = true;
}

void UIAnimator::CheckFinished(const engine::AnimatorStateInfo& current) {
    if (m_activeAnimHasFinished) return;
    // Leaving the active state counts as finishing it, as does reaching its end: 0.97 is still
    // running, 1.02 is finished. A looping state is reported once, because m_activeAnimHasFinished
    // stays set until the next BecomeActive.
    bool finished = current.shortNameHash != ActiveHash() || current.normalizedTime >= 1.0f;
    if (!finished) {
        // A clip of practically no length counts as finished at once, whatever its normalised
        // time. Update has already checked m_animator through AnimatorWithLayer.
        const auto clips = m_animator->GetCurrentAnimatorClipInfo(m_layer);
        finished = !clips.empty() && clips.front().clip && clips.front().clip->length() <= engine::Mathf::Epsilon;
    }
    if (!finished) return;
    m_activeAnimHasFinished = true;
    AnimationFinished();
}

// Follows transitions the animator makes by itself. A state that is not listed leaves the active
// index as it was.
void UIAnimator::CheckStarted(const engine::AnimatorStateInfo& current) {
    if (current.shortNameHash == ActiveHash()) return;
    if (const auto index = IndexOfHash(current.shortNameHash)) BecomeActive(*index);
}

// Querying a layer the animator lacks is avoided here: with one layer only m_layer 0 passes, and
// the others give nullptr.
engine::Animator* UIAnimator::AnimatorWithLayer() const {
    engine::Animator* animator = m_animator.Get();
    return animator && m_layer >= 0 && m_layer < animator->layerCount() ? animator : nullptr;
}

// The relative mode wins if both flags are set; with neither, the position is left alone.
void UIAnimator::ControlPosition() {
    engine::Transform& t = transform();
    if (m_isRelativePosition) {
        // The offset goes onto the pose the animator wrote this frame. Where it wrote none (stopped,
        // or a state that does not move the object) adding it again would send the object away.
        if (m_relativePlacement && t.localPosition() == *m_relativePlacement) return;
        // With a start of (10, 0, 0) and an animated pose of (0, 5, 0) the object lands at (10, 5,
        // 0).
        m_relativePlacement = t.localPosition() + m_startPosition;
        t.SetLocalPosition(*m_relativePlacement);
    } else if (m_isOverrideFirstPosition) {
        float blend = 0.0f;
        if (m_animStarted) {
            if (engine::Animator* animator = AnimatorWithLayer()) {
                blend = animator->GetCurrentAnimatorStateInfo(m_layer).normalizedTime;
            }
        }
        // Fades from the start position to the animated one. On one axis, with start 10, pose 30
        // and blend 0.25, the offset goes from -20 to -15 and the object stands at 15. Clamping
        // keeps the offset at zero once the time passes 1.
        const engine::Vector3 offset = engine::Vector3::Lerp(m_startPosition - t.localPosition(),
                                                             engine::Vector3::zero(), engine::Mathf::Clamp01(blend));
        t.SetLocalPosition(t.localPosition() + offset);
    }
}

}  // namespace PXCore::UI
