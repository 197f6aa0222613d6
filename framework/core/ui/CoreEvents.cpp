#include "framework/core/ui/CoreEvents.h"

namespace PXCore::Events {

// Constant-initialised, so components made by other static initialisers may already subscribe.
constinit Event<CoreEvents::PopupDelegate> CoreEvents::PopupShown{"CoreEvents::PopupShown"};
constinit Event<CoreEvents::PopupDelegate> CoreEvents::PopupClosed{"CoreEvents::PopupClosed"};
constinit Event<CoreEvents::BasicDelegate> CoreEvents::SystemBackPressed{"CoreEvents::SystemBackPressed"};

void CoreEvents::SendPopupShown(UI::PopUpBase* popup) { PopupShown.Send(popup); }
void CoreEvents::SendPopupClosed(UI::PopUpBase* popup) { PopupClosed.Send(popup); }
void CoreEvents::SendSystemBackPressed() { SystemBackPressed.Send(); }

}  // namespace PXCore::Events
