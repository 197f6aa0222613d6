#pragma once

#include "framework/core/events/Event.h"

namespace PXCore::UI {
class PopUpBase;
}

namespace PXCore::Events {

// The core framework's notifications about pop-ups and the device's back action. Never instantiated.
class CoreEvents {
public:
    CoreEvents() = delete;

    using PopupDelegate = Handler<UI::PopUpBase*>;
    using BasicDelegate = Handler<>;

    static Event<PopupDelegate> PopupShown;
    static Event<PopupDelegate> PopupClosed;
    static Event<BasicDelegate> SystemBackPressed;

    static void SendPopupShown(UI::PopUpBase* popup);
    static void SendPopupClosed(UI::PopUpBase* popup);
    static void SendSystemBackPressed();
};

}  // namespace PXCore::Events
