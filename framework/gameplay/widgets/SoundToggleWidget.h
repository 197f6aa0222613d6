#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/core/singleton/BaseBehaviour.h"

namespace PXGameplay {

// One switch for all sound: shows `m_on` while music is enabled and `m_off` otherwise, and its
// press turns music and sound effects together to the opposite of the music switch.
class SoundToggleWidget : public PXCore::Utils::BaseBehaviour {
public:
    void Start() override;
    // The button handler.
    void OnMusicTooglePressed();
    void Reflect(engine::Fields& f) override;

private:
    void Refresh();

    engine::Ref<engine::GameObject> m_on;
    engine::Ref<engine::GameObject> m_off;
};

}  // namespace PXGameplay
