/*
 * Registers the component and its trigger method so content can call it by name.
 */
#include "game/cpi/CPICompletedEvent.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CPICompletedEvent, "CPICompletedEvent");
ENGINE_REGISTER_METHOD(CPICompletedEvent, TriggerCompleteEvent);
