#pragma once

#include <memory>
#include <string>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "framework/gameplay/cosmetics/CosmeticData.h"

namespace engine {
class Fields;
class Image;
class Text;
}  // namespace engine

namespace PXCore::UI {
class UIAnimator;
}

namespace PXGameplay {

class PopUpProgressReward;

// Draws the progress of the item on offer: its picture, the percentage as text and two fills.
class ProgressRewardItem : public engine::Behaviour {
public:
    static constexpr const char* ANIM_UNLOCKED = "Unlocked";
    static constexpr const char* ANIM_STILL_LOCKED = "StillLocked";
    static constexpr float LERP_WAIT = 0.5f;
    static constexpr float HAPTICS_EVERY_X_SECONDS = 0.1f;

    // Picks the item on offer and shows it; an item already at its target is skipped, its progress
    // starts again from 0 and the next one is taken. With no item on offer nothing is shown.
    void Config(int levelForOverride, PopUpProgressReward* progressRewardPopup);
    // Takes the cosmetic manager's next unlock and its stored progress, and offers it on the pop-up.
    void GetUnlockData();
    // The text shows p rounded to a whole number (halves to even); the bar fills to p / 100 and
    // the display image to what is still missing.
    void UpdateDisplay(float newPercentage);

    const std::shared_ptr<const CosmeticData>& cosmeticData() const { return m_cosmeticData; }
    float currentProgress() const { return m_currentProgress; }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Image> m_displayImage;
    engine::Ref<engine::Image> m_fillImageDisplay;
    engine::Ref<engine::Image> m_fillImageBar;
    engine::Ref<engine::Text> m_progressDisplayText;
    engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;
    // "{0}" stands for the rounded percentage.
    std::string m_percentageFormat = "{0}%";

    engine::Ref<PopUpProgressReward> m_progressRewardPopup;
    std::shared_ptr<const CosmeticData> m_cosmeticData;
    float m_currentProgress = 0.0f;
    int m_levelForOverride = 0;
};

}  // namespace PXGameplay
