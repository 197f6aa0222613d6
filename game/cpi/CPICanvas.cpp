/*
 * Hides the wired panel on Awake and shows it when the completion event is sent. The subscription
 * runs from Awake to OnDestroy, so disabling the component does not end it.
 */
#include "game/cpi/CPICanvas.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/cpi/CPICompletedEvent.h"

ENGINE_REGISTER_COMPONENT(CPICanvas, "CPICanvas");

void CPICanvas::Reflect(engine::Fields& f) {
    Behaviour::Reflect(f);
    f("m_levelCompleteScreen", m_levelCompleteScreen);
}

void CPICanvas::Awake() {
    // The panel is optional: when none is wired, both handlers skip it.
    if (m_levelCompleteScreen) m_levelCompleteScreen->SetActive(false);
    CPICompletedEvent::CPILevelComplete.Subscribe(
        CPICompletedEvent::BasicDelegate::Bind(this, &CPICanvas::HandleLevelComplete));
}

void CPICanvas::OnDestroy() {
    CPICompletedEvent::CPILevelComplete.Unsubscribe(
        CPICompletedEvent::BasicDelegate::Bind(this, &CPICanvas::HandleLevelComplete));
}

void CPICanvas::HandleLevelComplete() {
    if (m_levelCompleteScreen) m_levelCompleteScreen->SetActive(true);
}
