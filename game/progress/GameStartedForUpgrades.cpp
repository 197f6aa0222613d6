// The framework's upgrade buttons listen to the game's start notification; the framework cannot
// name the game's event hub, so the game hands it over here.
#include "framework/gameplay/upgrades/UpgradeButton.h"
#include "game/events/GameplayEvents.h"

namespace {

[[maybe_unused]] const bool s_wired = [] {
    PXGameplay::UpgradeButton::SetGameStartedSource(
        {[](const PXGameplay::UpgradeButton::GameStartedHandler& h) { GameplayEvents::GameStarted.Subscribe(h); },
         [](const PXGameplay::UpgradeButton::GameStartedHandler& h) { GameplayEvents::GameStarted.Unsubscribe(h); }});
    return true;
}();

}  // namespace
