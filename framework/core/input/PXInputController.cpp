/*
 * Samples the engine's pointer state once per frame and answers queries from that copy, unless
 * something on screen blocks input. Update fills the three flag lists, Query reads them, and
 * LateUpdate clears the press and release flags. Separately, pop-up events maintain the list of
 * showing pop-ups that makes Query answer false.
 */
#include "framework/core/input/PXInputController.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "framework/core/ui/CoreEvents.h"
#include "framework/core/ui/PopUpBase.h"

namespace PXCore::Input {

ENGINE_REGISTER_ASSET(PXInputSettings, "PXInputSettings");
ENGINE_REGISTER_COMPONENT(PXInputController, "PXInputController");

void PXInputSettings::Reflect(engine::Fields& f) {
    f("m_fingerCount", m_fingerCount);
    f("m_stopDuringAds", m_stopDuringAds);
    f("m_stoppingPopups", m_stoppingPopups);
}

void PXInputController::Reflect(engine::Fields& f) { f("m_settings", m_settings); }

void PXInputController::OnEnable() {
    // The event keeps a plain pointer to this component, so each subscription made here needs its
    // match in OnDisable.
    Events::CoreEvents::PopupShown.Subscribe(
        Events::CoreEvents::PopupDelegate::Bind(this, &PXInputController::HandlePopupShown));
    Events::CoreEvents::PopupClosed.Subscribe(
        Events::CoreEvents::PopupDelegate::Bind(this, &PXInputController::HandlePopupClosed));
}

void PXInputController::OnDisable() {
    // A newly bound handler equals the subscribed one, since equality looks at target and
    // function; no handler has to be stored.
    Events::CoreEvents::PopupShown.Unsubscribe(
        Events::CoreEvents::PopupDelegate::Bind(this, &PXInputController::HandlePopupShown));
    Events::CoreEvents::PopupClosed.Unsubscribe(
        Events::CoreEvents::PopupDelegate::Bind(this, &PXInputController::HandlePopupClosed));
}

// A pop-up's kind is its component's registered type name ("PopUpSettings").
void PXInputController::HandlePopupShown(UI::PopUpBase* popup) {
    if (popup) NotePopupShown(popup->typeName());
}

void PXInputController::HandlePopupClosed(UI::PopUpBase* popup) {
    if (popup) NotePopupClosed(popup->typeName());
}

void PXInputController::Configure(std::shared_ptr<const PXInputSettings> settings) { m_settings = std::move(settings); }

void PXInputController::Update() {
    // Without settings one finger is read. A negative count becomes 0 and a count above
    // kMaxPointers is cut to it, so the indices below stay in range.
    const int count = std::clamp(m_settings ? m_settings->m_fingerCount : 1, 0, engine::Input::kMaxPointers);
    m_held.assign(static_cast<std::size_t>(count), false);
    m_down.assign(static_cast<std::size_t>(count), false);
    m_up.assign(static_cast<std::size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        m_held[static_cast<std::size_t>(i)] = engine::Input::GetMouseButton(i);
        m_down[static_cast<std::size_t>(i)] = engine::Input::GetMouseButtonDown(i);
        m_up[static_cast<std::size_t>(i)] = engine::Input::GetMouseButtonUp(i);
    }
}

// Presses and releases can therefore be seen only between Update and LateUpdate of one frame,
// while held flags last until the next Update.
void PXInputController::LateUpdate() {
    std::fill(m_down.begin(), m_down.end(), false);
    std::fill(m_up.begin(), m_up.end(), false);
}

bool PXInputController::Query(const std::vector<bool>& flags, int finger) const {
    // The size test also covers queries made before the first Update, when the lists are still
    // empty.
    if (finger < 0 || static_cast<std::size_t>(finger) >= flags.size() || !flags[static_cast<std::size_t>(finger)])
        return false;
    // Without settings an interstitial stops input, the same as the default of m_stopDuringAds.
    const bool adsStop = m_interstitialShowing && (!m_settings || m_settings->m_stopDuringAds);
    return !adsStop && m_showing.empty();
}

void PXInputController::NotePopupShown(const std::string& popupType) {
    if (!m_settings) return;
    const auto& stopping = m_settings->m_stoppingPopups;
    // Duplicates are kept on purpose of counting: two open pop-ups of one type make two entries,
    // and closing one still leaves input stopped.
    if (std::find(stopping.begin(), stopping.end(), popupType) != stopping.end()) m_showing.push_back(popupType);
}

void PXInputController::NotePopupClosed(const std::string& popupType) {
    // Removes a single entry and does not consult the settings, so a pop-up noted under earlier
    // settings can still leave the list. A type that was not noted is ignored.
    auto it = std::find(m_showing.begin(), m_showing.end(), popupType);
    if (it != m_showing.end()) m_showing.erase(it);
}

}  // namespace PXCore::Input
