#pragma once

#include "framework/core/events/Event.h"

namespace PXCore::Events {

// The UI framework's notifications. Never instantiated.
class UIEvents {
public:
    UIEvents() = delete;

    // Receives the number of pop-ups open after the change.
    using PopUpCountDelegate = Handler<int>;

    // Sent whenever a pop-up opens or closes.
    static Event<PopUpCountDelegate> PopUpShown;

    static void SendPopUpShown(int popupsActive);
};

}  // namespace PXCore::Events
