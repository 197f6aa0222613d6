#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ComponentBase.h"

namespace engine {
class Fields;
}
namespace PXCore::UI {
class PopUpBase;
}

namespace PXCore::Input {

// The project's input settings.
struct PXInputSettings {
    int m_fingerCount = 5;
    bool m_stopDuringAds = true;
    // Type names of pop-ups that stop pointer input while one of them is showing.
    std::vector<std::string> m_stoppingPopups;
    void Reflect(engine::Fields& f);
};

// Filters pointer input for the facade's three pointer queries: nothing gets through while a
// stopping pop-up (or an interstitial advertisement) is showing.
class PXInputController : public engine::Behaviour {
public:
    void Configure(std::shared_ptr<const PXInputSettings> settings);

    bool GetMouseButtonDown(int finger) const { return Query(m_down, finger); }
    bool GetMouseButtonUp(int finger) const { return Query(m_up, finger); }
    bool GetMouseButton(int finger) const { return Query(m_held, finger); }

    // Pop-up notifications: a pop-up of a listed type joins the showing list, leaves it on close.
    void NotePopupShown(const std::string& popupType);
    void NotePopupClosed(const std::string& popupType);
    void SetInterstitialShowing(bool showing) { m_interstitialShowing = showing; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    void HandlePopupShown(UI::PopUpBase* popup);
    void HandlePopupClosed(UI::PopUpBase* popup);
    bool Query(const std::vector<bool>& flags, int finger) const;

    std::shared_ptr<const PXInputSettings> m_settings;
    std::vector<bool> m_held, m_down, m_up;
    std::vector<std::string> m_showing;
    bool m_interstitialShowing = false;
};

}  // namespace PXCore::Input
