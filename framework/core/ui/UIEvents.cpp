/*
 * Defines the pop-up count event and the helper that passes a count to it.
 */
#include "framework/core/ui/UIEvents.h"

namespace PXCore::Events {

constinit Event<UIEvents::PopUpCountDelegate> UIEvents::PopUpShown{"UIEvents::PopUpShown"};

void UIEvents::SendPopUpShown(int popupsActive) { PopUpShown.Send(popupsActive); }

}  // namespace PXCore::Events
