/*
 * Picks the cosmetic on offer and turns its stored percentage into text and two fill amounts.
 * Config calls GetUnlockData, which takes the next unlock, reads its progress and passes the id to
 * the pop-up, and then UpdateDisplay draws the values. m_cosmeticData and the pop-up's id are set
 * together, so both name the same item or both are empty.
 */
#include "framework/gameplay/cosmetics/ProgressRewardItem.h"

#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/gameplay/cosmetics/CosmeticManager.h"
#include "framework/gameplay/cosmetics/PopUpProgressReward.h"
#include "framework/gameplay/cosmetics/RewardProgressStore.h"

ENGINE_REGISTER_COMPONENT(PXGameplay::ProgressRewardItem, "ProgressRewardItem");

namespace PXGameplay {

namespace {

// The format with every "{0}" (or "{0:...}") replaced by the whole number `value`.
std::string FormatPercentage(const std::string& format, float value) {
    // Wide enough for the largest float: about 3.4e38 prints as 39 digits, plus a sign and the
    // terminator.
    char number[64];
    // A whole number never shows a sign on zero.
    std::snprintf(number, sizeof number, "%.0f", value == 0.0f ? 0.0f : value);
    std::string text;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = format.find("{0", from);
        if (open == std::string::npos) {
            text.append(format, from);
            return text;
        }
        // With the format "{0}%" and 42, open is 0 and close is 2, so 42 replaces three characters
        // and the next pass appends the rest, giving "42%".
        const std::size_t close = format.find('}', open);
        const char after = open + 2 < format.size() ? format[open + 2] : '\0';
        if (close == std::string::npos || (after != '}' && after != ':')) {
            // Not a placeholder, as in "{01}" or an unclosed "{0": the text up to and including
            // these two characters is copied and the search moves past them, which keeps the loop
            // advancing.
            text.append(format, from, open + 2 - from);
            from = open + 2;
            continue;
        }
        text.append(format, from, open - from);
        text += number;
        from = close + 1;
    }
}

}  // namespace

void ProgressRewardItem::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_displayImage", m_displayImage);
    f("m_fillImageDisplay", m_fillImageDisplay);
    f("m_fillImageBar", m_fillImageBar);
    f("m_progressDisplayText", m_progressDisplayText);
    f("m_uiAnimator", m_uiAnimator);
    f("m_percentageFormat", m_percentageFormat);
}

void ProgressRewardItem::Config(int levelForOverride, PopUpProgressReward* progressRewardPopup) {
    m_levelForOverride = levelForOverride;
    m_progressRewardPopup.Reset(progressRewardPopup);
    GetUnlockData();
    if (m_cosmeticData && m_currentProgress >= RewardProgressStore::TARGET_PERCENT) {
        CosmeticManager::Instance()->SkipItemWithClientID(m_cosmeticData->clientID);
        RewardProgressStore::SetProgress(m_cosmeticData->clientID, 0.0f);
        // Read again after the skip, otherwise the pop-up would still hold the skipped id and the
        // display its old progress.
        GetUnlockData();
    }
    if (!m_cosmeticData) {
        engine::Log::Info("ProgressRewardItem: no cosmetic is on offer, the progress display stays empty");
        if (engine::Text* text = m_progressDisplayText.Get()) text->SetText("");
        return;
    }
    if (engine::Image* image = m_displayImage.Get(); image && !m_cosmeticData->displayImage.empty())
        image->SetSprite(m_cosmeticData->displayImage);
    UpdateDisplay(m_currentProgress);
}

void ProgressRewardItem::GetUnlockData() {
    m_cosmeticData = CosmeticManager::Instance()->GetNextUnlock();
    m_currentProgress = m_cosmeticData ? RewardProgressStore::GetProgress(m_cosmeticData->clientID) : 0.0f;
    if (PopUpProgressReward* popup = m_progressRewardPopup.Get())
        popup->SetUnlockID(m_cosmeticData ? m_cosmeticData->clientID : std::string());
}

void ProgressRewardItem::UpdateDisplay(float newPercentage) {
    if (engine::Text* text = m_progressDisplayText.Get())
        text->SetText(FormatPercentage(m_percentageFormat, engine::Mathf::Round(newPercentage)));
    // The fills use the unrounded value: 62.5 gives 0.625 for the bar and 0.375 for the display
    // image, while the text shows 62.
    const float filled = newPercentage / RewardProgressStore::TARGET_PERCENT;
    if (engine::Image* bar = m_fillImageBar.Get()) bar->SetFillAmount(filled);
    if (engine::Image* display = m_fillImageDisplay.Get()) display->SetFillAmount(1.0f - filled);
}

}  // namespace PXGameplay
