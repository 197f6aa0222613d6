/*
 * Runs the press animation, clicks and bound calls of pressable controls. SetPressed records the
 * time and the scale at each change of state, and ScaleAt works out the drawn scale from those on
 * demand, so no per-frame update is needed. Clicks reach Button and Toggle separately, and both
 * check that the control is interactable and active before acting.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button, "Button");
ENGINE_REGISTER_COMPONENT(Toggle, "Toggle");

void PersistentCall::Reflect(Fields& f) {
    f("m_Target", m_Target);
    f("m_MethodName", m_MethodName);
    f("m_Argument", m_Argument);
}

bool PersistentCall::Invoke() const {
    GameObject* target = m_Target.Get();
    if (target) {
        for (const auto& c : target->components())
            if (ComponentRegistry::Invoke(*c, m_MethodName, m_Argument)) return true;
    }
    Log::Error("No component on '" + (target ? target->name() : std::string("(missing object)")) +
               "' answers to the bound method " + m_MethodName);
    return false;
}

void CallList::Invoke() const {
    // Copies: a call may rebuild the UI (and this list) while we go.
    const std::vector<PersistentCall> calls = m_calls;
    const std::vector<std::function<void()>> listeners = m_listeners;
    // The result is ignored: a call nobody answers logs its error and the remaining ones still
    // run.
    for (const auto& call : calls) call.Invoke();
    for (const auto& listener : listeners) listener();
}

void CallList::Reflect(Fields& f) { f("m_PersistentCalls", m_calls); }

void Selectable::Reflect(Fields& f) {
    f("m_Interactable", m_Interactable);
    f("m_PressedScale", m_PressedScale);
}

float Selectable::ScaleAt(double now) const {
    // A negative time marks a control not pressed since it was created or last disabled.
    if (m_changedAt < 0.0) return 1.0f;
    const auto elapsed = static_cast<float>(now - m_changedAt);
    if (m_pressed) {
        const float t = std::min(1.0f, elapsed / kPressSeconds);
        // Eases out: halfway through the press, t = 0.5 gives 1 - 0.5 * 0.5 = 0.75 of the way.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        return m_scaleAtChange + (m_PressedScale - m_scaleAtChange) * eased;
    }
    // Springs back past its size and settles: a damped swing over the release.
    const float t = std::min(1.0f, elapsed / kReleaseSeconds);
    // Starts at m_scaleAtChange, where the cosine is 1, and ends at exactly 1, where the last
    // factor is 0. Released at 0.93, halfway gives about 1 - 0.07 * -0.707 * 0.5 = 1.025.
    return 1.0f - (1.0f - m_scaleAtChange) * std::cos(t * Mathf::PI * 1.5f) * (1.0f - t);
}

void Selectable::SetPressed(bool pressed) {
    if (pressed == m_pressed) return;
    const double now = Time::unscaledTimePrecise();
    // Must come before the two assignments below, since ScaleAt reads both fields. A release in
    // mid-press thus starts from the scale reached, without a jump.
    m_scaleAtChange = ScaleAt(now);
    m_changedAt = now;
    m_pressed = pressed;
}

void Selectable::OnDisable() {
    m_pressed = false;
    m_changedAt = -1.0;
    m_scaleAtChange = 1.0f;
}

float Selectable::pressScaleNow() const { return ScaleAt(Time::unscaledTimePrecise()); }

void Button::OnPointerClick(const PointerEventData&) {
    if (m_Interactable && isActiveAndEnabled()) m_OnClick.Invoke();
}

void Button::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("m_OnClick", m_OnClick);
}

void Toggle::SetIsOn(bool on) {
    if (m_IsOn == on) return;
    // Stored before anyone is told, so handlers reading isOn() see the new value and one that sets
    // it again returns at once.
    m_IsOn = on;
    m_OnValueChanged.Invoke();
    const auto listeners = m_listeners;
    for (const auto& listener : listeners) listener(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (m_Interactable && isActiveAndEnabled()) SetIsOn(!m_IsOn);
}

void Toggle::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("m_IsOn", m_IsOn);
    f("m_OnValueChanged", m_OnValueChanged);
}

}  // namespace engine
