#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace engine::os {

// Handle to the OS-side view the game renders into. Opaque; default-constructed handles are invalid.
class PlayerView {
public:
    PlayerView() = default;
    bool valid() const { return m_valid; }

private:
    friend PlayerView GetPlayerView();
    explicit PlayerView(bool valid) : m_valid(valid) {}
    bool m_valid = false;
};

// Reads a static integer field of an OS class. The desktop bridge knows
// "android.view.HapticFeedbackConstants"."VIRTUAL_KEY" (1); anything else is std::nullopt.
std::optional<int> GetStaticIntField(std::string_view className, std::string_view fieldName);

// The player view of the current activity; always valid on desktop.
PlayerView GetPlayerView();

// Calls a method taking one integer on the view; false for an invalid view or an unknown method.
// The desktop bridge implements "performHapticFeedback": it counts the pulse and asks the rumble
// hook, if any, for a short rumble.
bool CallIntMethod(const PlayerView& view, std::string_view methodName, int argument);

// Length of the rumble that the desktop bridge asks for per haptic pulse.
inline constexpr int HAPTIC_RUMBLE_MS = 30;

// The application wires its game-controller rumble here; engine code has no controller access.
void SetRumbleHook(std::function<void(int durationMs)> hook);

int HapticPulseCount();
void ResetHapticPulseCount();

}  // namespace engine::os
