#pragma once

#include "engine/scene/ComponentBase.h"
#include "framework/core/events/Event.h"
#include "framework/core/events/Handler.h"

// The showcase's completion notification. Raised from the scene's animation content, which calls
// TriggerCompleteEvent by name (an animation event or a timeline signal).
class CPICompletedEvent : public engine::Behaviour {
public:
    using BasicDelegate = PXCore::Handler<>;

    static inline PXCore::Event<BasicDelegate> CPILevelComplete{"CPICompletedEvent::CPILevelComplete"};

    static void SendLevelCompleteEvent() { CPILevelComplete.Send(); }
    void TriggerCompleteEvent() { SendLevelCompleteEvent(); }
};
