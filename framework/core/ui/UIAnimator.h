#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "framework/core/singleton/BaseBehaviour.h"
#include "framework/core/ui/UIAnimState.h"

namespace engine {
class Animator;
struct AnimatorStateInfo;
}  // namespace engine

namespace PXCore::UI {

// Plays the configured states on the animator of its object and calls back once the requested
// state has finished. A request is only trusted once the animator reports the state, so a
// callback never fires for the state that was playing before. It can also hold the object's
// local position relative to where it stood when the animation was requested.
class UIAnimator : public Utils::BaseBehaviour {
public:
    using Callback = std::function<void()>;

    // Does nothing (and never calls onFinished) when the animator is disabled, when the state is
    // already playing and checkIsPlayingFirst is set, when the object is inactive or when no
    // configured state has that name. A missing animator throws std::logic_error.
    // crossFade > 0 blends over that fraction of the current state's length from its start
    // (startTime and layer are then unused). A pending callback is replaced and never called.
    void PlayAnimation(std::string_view animationName, Callback onFinished = {}, float startTime = 0.0f,
                       bool checkIsPlayingFirst = false, float crossFade = 0.0f, std::int32_t layer = 0);

    // The state last reported by the animator, not the one just requested; "" when none.
    std::string GetCurrentAnim() const;
    // Calls the pending callback, if any, after clearing it.
    void AnimationFinished();

    bool HasAnimationStateWithName(std::string_view name) const;
    UIAnimState* GetAnimStateFromAnimationName(std::string_view name);
    UIAnimState* GetAnimStateFromAnimationNameHash(std::int32_t hash);
    // Appends a state with both position flags off, unless one of that name exists.
    void AddState(std::string_view name);
    // Throws std::out_of_range for an index outside the list.
    void ChangeAnimaState(std::size_t index, std::string_view animationName);

    void SetAnimator(engine::Animator* animator);
    engine::Animator* GetAnimator() const;
    const std::vector<UIAnimState>& GetAnimationList() const { return m_animStates; }

    void SetAnimatorSpeed(float speed);
    void StopAnimator();

    void SetUseFirstFrameHack(bool use) { m_useFirstFrameHack = use; }
    void SetContinueAnimationOnActivate(bool resume) { m_continueAnimationOnActivate = resume; }
    void SetTurnOnAnimatorOnActivate(bool turnOn) { m_turnOnAnimatorOnActivate = turnOn; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    std::optional<std::size_t> IndexOfName(std::string_view name) const;
    std::optional<std::size_t> IndexOfHash(std::int32_t hash);
    std::int32_t ActiveHash();
    void BecomeActive(std::size_t index);
    void CheckFinished(const engine::AnimatorStateInfo& current);
    void CheckStarted(const engine::AnimatorStateInfo& current);
    // The animator's layer of the last request, when it has one; null otherwise.
    engine::Animator* AnimatorWithLayer() const;
    void ControlPosition();

    // Configuration.
    std::vector<UIAnimState> m_animStates;
    engine::Ref<engine::Animator> m_animator;
    bool m_useFirstFrameHack = false;
    bool m_continueAnimationOnActivate = true;
    bool m_turnOnAnimatorOnActivate = true;

    // Runtime; the active and incoming states are indices into m_animStates.
    engine::Vector3 m_startPosition{0, 0, 0};
    bool m_animStarted = false;
    Callback m_animFinishedCallback;
    std::optional<std::size_t> m_activeUIAnimState;
    std::optional<std::size_t> m_incomingUIAnimState;
    bool m_activeAnimHasFinished = true;
    float m_currentClipTime = 0.0f;
    bool m_isOverrideFirstPosition = false;
    bool m_isRelativePosition = false;
    std::int32_t m_layer = 0;
    // Where the relative position control last put the object.
    std::optional<engine::Vector3> m_relativePlacement;
};

}  // namespace PXCore::UI
