#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/core/ui/PopUpBase.h"
#include "framework/gameplay/cosmetics/CosmeticData.h"

namespace engine {
class Fields;
class Image;
class Text;
}  // namespace engine

namespace PXGameplay {

// Presents one cosmetic and, when asked to, awards it as the pop-up closes. The device's back
// action never closes it.
class PopUpCosmeticUnlock : public PXCore::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_NAME = "Prefabs/Popups/PopUpCosmeticUnlock";
    static constexpr float CLOSED_DELAY = 2.0f;

    // With autoClose the pop-up awards (if asked to), calls closeCallback and closes after
    // CLOSED_DELAY seconds of game time.
    void Config(std::shared_ptr<const CosmeticData> unlockData, Callback closeCallback, bool autoClose = false,
                bool awardOnClose = true);
    // Awards (if asked to) and closes without calling the close callback.
    void OnCloseButtonPressed();
    // Unlocks and equips the item when the pop-up was configured to award it.
    void TryAwardPrize();

    bool AllowHardBackButtonPress() override { return false; }
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine CloseAfterDelay();

    engine::Ref<engine::Image> m_displayImage;
    engine::Ref<engine::Text> m_displayName;

    Callback m_closeCallback;
    bool m_autoAwardUnlock = false;
    std::shared_ptr<const CosmeticData> m_unlockData;
    engine::RoutineHandle m_autoClose;
};

}  // namespace PXGameplay
