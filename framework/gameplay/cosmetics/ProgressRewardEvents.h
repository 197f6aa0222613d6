#pragma once

#include <string>

#include "framework/core/events/Event.h"

namespace PXGameplay {

// The progress reward's notifications. The reward pop-up raises them from the framework; the
// game's progress reward manager offers the same events under its own name.
class ProgressRewardEvents {
public:
    ProgressRewardEvents() = delete;

    using BaiscDelegate = PXCore::Handler<>;
    using StringBoolDelegate = PXCore::Handler<const std::string&, bool>;
    using StringDelegate = PXCore::Handler<const std::string&>;

    static inline PXCore::Event<BaiscDelegate> ItemFillStartedEvent{"ProgressRewardEvents::ItemFillStartedEvent"};
    static inline PXCore::Event<StringBoolDelegate> ItemFillEndedEvent{"ProgressRewardEvents::ItemFillEndedEvent"};
    static inline PXCore::Event<StringDelegate> ItemAtTargetPercent{"ProgressRewardEvents::ItemAtTargetPercent"};

    static void SendItemFillStartedEvent() { ItemFillStartedEvent.Send(); }
    static void SendItemFillEndedEvent(const std::string& clientID, bool unlocked) {
        ItemFillEndedEvent.Send(clientID, unlocked);
    }
    static void SendItemAtTargetPercent(const std::string& clientID) { ItemAtTargetPercent.Send(clientID); }
};

}  // namespace PXGameplay
