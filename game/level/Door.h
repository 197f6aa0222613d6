#pragma once

#include <cstdint>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"

namespace PXCore::UI {
class UIAnimator;
}

// A door of the level. A locked one needs a key once (the player's touch opens it); from then on,
// like an unlocked one, it swings open and shut as the player passes its two trigger volumes.
class Door : public engine::Behaviour {
public:
    enum class InitialState : std::int32_t { LOCKED = 0, UNLOCKED = 1 };

    static constexpr const char* ANIM_DOOROPEN = "DoorOpen";
    static constexpr const char* ANIM_DOORCLOSE = "DoorClose";
    static constexpr const char* ANIM_IDLEDOOROPEN = "IdleDoorOpen";
    static constexpr const char* ANIM_IDLEDOORCLOSE = "IdleDoorClose";

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // True once the door needs no key.
    bool IsOpened() const { return m_isOpened; }
    void OpenDoor();
    void PlayOpenDoorAnimation();
    void PlayCloseDoorAnimation();
    void HandleResetEvent();

    void Reflect(engine::Fields& f) override;

private:
    PXCore::UI::UIAnimator& Animator() const;
    void Play(const char* animationName);

    InitialState m_initialState = InitialState::LOCKED;
    engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;
    bool m_isOpened = false;
};
