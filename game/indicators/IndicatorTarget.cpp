/*
 * Registers its object with the on-screen indicators on start and takes it out again on destroy,
 * provided Start has run.
 */
#include "game/indicators/IndicatorTarget.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/indicators/OnScreenIndicators.h"

ENGINE_REGISTER_COMPONENT(IndicatorTarget, "IndicatorTarget");

void IndicatorTarget::Start() {
    OnScreenIndicators::AddTarget(&gameObject());
    m_added = true;
}

void IndicatorTarget::OnDestroy() {
    if (m_added) OnScreenIndicators::RemoveTarget(&gameObject());
}
