/*
 * Drives one on/off control for music and effects together. Start and every press end in Refresh,
 * which reads the music switch back from the audio service, so the widget stores no sound state.
 */
#include "framework/gameplay/widgets/SoundToggleWidget.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/core/services/Pallix.h"

namespace PXGameplay {

ENGINE_REGISTER_COMPONENT(SoundToggleWidget, "SoundToggleWidget");
ENGINE_REGISTER_METHOD(SoundToggleWidget, OnMusicTooglePressed);

void SoundToggleWidget::Reflect(engine::Fields& f) {
    BaseBehaviour::Reflect(f);
    f("m_on", m_on);
    f("m_off", m_off);
}

void SoundToggleWidget::Start() { Refresh(); }

void SoundToggleWidget::OnMusicTooglePressed() {
    const PXCore::AudioAccess& audio = PXCore::Pallix::Audio();
    // Music alone decides: with music on and effects off, a press turns both off.
    const bool enabled = !audio.MusicEnabled();
    audio.SetMusicEnabled(enabled);
    audio.SetSFXEnabled(enabled);
    Refresh();
}

void SoundToggleWidget::Refresh() {
    const bool musicEnabled = PXCore::Pallix::Audio().MusicEnabled();
    if (m_on) m_on->SetActive(musicEnabled);
    if (m_off) m_off->SetActive(!musicEnabled);
}

}  // namespace PXGameplay
