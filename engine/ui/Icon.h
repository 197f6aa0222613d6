#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// The pictures the UI draws from the icon font.
enum class IconGlyph {
    Settings,
    VolumeUp,
    VolumeOff,
    Vibration,
    VibrationOff,
    Key,
    People,
    Person,
    Flag,
    Close,
    Play,
    Replay,
    ArrowForward,
    Check,
    Star,
    Trophy,
    Lock,
    LockOpen,
    Info,
    Mail,
    Home,
    Coin,
    Upgrade,
    Gift,
    Shirt
};

// One icon, as large as fits its rectangle and centred in it. Where the icon font is not
// installed the fallback text is drawn in the UI font instead, so the control still says what it does.
class Icon : public Graphic {
public:
    Icon() { m_RaycastTarget = false; }
    IconGlyph glyph() const { return m_Icon; }
    void SetGlyph(IconGlyph glyph) { m_Icon = glyph; }
    const std::string& fallbackText() const { return m_FallbackText; }
    void SetFallbackText(std::string text) { m_FallbackText = std::move(text); }

    void Reflect(Fields& f) override;

private:
    IconGlyph m_Icon = IconGlyph::Star;
    std::string m_FallbackText;
};

}  // namespace engine
