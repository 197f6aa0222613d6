/*
 * Stands in for OS calls on the desktop, matching class, field and method names as plain strings.
 * A haptic call raises a counter and passes a fixed rumble length to the hook, if one is set.
 * Counter and hook live in one static state that is created on first use.
 */
#include "engine/os/OsBridge.h"

#include <utility>

namespace engine::os {

namespace {

struct BridgeState {
    std::function<void(int)> rumbleHook;
    int hapticPulses = 0;
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

// The desktop stand-in for the OS constant of a virtual-key press feedback.
constexpr int VIRTUAL_KEY = 1;

}  // namespace

std::optional<int> GetStaticIntField(std::string_view className, std::string_view fieldName) {
    if (className == "android.view.HapticFeedbackConstants" && fieldName == "VIRTUAL_KEY") {
        return VIRTUAL_KEY;
    }
    return std::nullopt;
}

PlayerView GetPlayerView() { return PlayerView(true); }

bool CallIntMethod(const PlayerView& view, std::string_view methodName, int /*argument*/) {
    if (!view.valid() || methodName != "performHapticFeedback") {
        return false;
    }
    BridgeState& state = State();
    // Counted before the hook is looked at, so the number tells accepted calls, not actual
    // rumbles.
    ++state.hapticPulses;
    if (state.rumbleHook) {
        state.rumbleHook(HAPTIC_RUMBLE_MS);
    }
    return true;
}

void SetRumbleHook(std::function<void(int durationMs)> hook) { State().rumbleHook = std::move(hook); }

int HapticPulseCount() { return State().hapticPulses; }

void ResetHapticPulseCount() { State().hapticPulses = 0; }

}  // namespace engine::os
