#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ComponentBase.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class GameObject;

// A method bound in content: the first component on `m_Target` that registered `m_MethodName`.
struct PersistentCall {
    Ref<GameObject> m_Target;
    std::string m_MethodName;
    std::string m_Argument;
    void Reflect(Fields& f);
    // False (and an error line) when nothing on the target answers to the method.
    bool Invoke() const;
};

// A list of content-bound calls plus listeners added from code.
class CallList {
public:
    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    void Invoke() const;
    std::vector<PersistentCall>& calls() { return m_calls; }
    void Reflect(Fields& f);

private:
    std::vector<PersistentCall> m_calls;
    std::vector<std::function<void()>> m_listeners;
};

// A control the pointer can press; pressing selects it in the event system. While held it sinks
// to `m_PressedScale` of its size and springs back when let go (drawing only: what the pointer
// hits stays where it is), timed on the unscaled clock so it also moves while the game is paused.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr float kPressSeconds = 0.07f;
    static constexpr float kReleaseSeconds = 0.22f;

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool pressed() const { return m_pressed; }
    float pressedScale() const { return m_PressedScale; }
    void SetPressedScale(float scale) { m_PressedScale = scale; }
    void OnPointerDown(const PointerEventData&) override { SetPressed(m_Interactable); }
    void OnPointerUp(const PointerEventData&) override { SetPressed(false); }
    // A control hidden while held comes back at rest.
    void OnDisable() override;
    // How much the control is drawn scaled by now: 1 at rest, `m_PressedScale` fully held, a little
    // over 1 for a moment as it springs back.
    float pressScaleNow() const;
    void Reflect(Fields& f) override;

protected:
    bool m_Interactable = true;
    bool m_pressed = false;

private:
    void SetPressed(bool pressed);
    float ScaleAt(double now) const;

    float m_PressedScale = 0.93f;
    double m_changedAt = -1.0;  // unscaled time of the last press or release
    float m_scaleAtChange = 1.0f;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    CallList& onClick() { return m_OnClick; }
    void OnPointerClick(const PointerEventData&) override;
    void Reflect(Fields& f) override;

private:
    CallList m_OnClick;
};

// An on/off control; clicking flips it and tells its listeners the new value.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool on);
    void AddListener(std::function<void(bool)> listener) { m_listeners.push_back(std::move(listener)); }
    void OnPointerClick(const PointerEventData&) override;
    void Reflect(Fields& f) override;

private:
    bool m_IsOn = false;
    CallList m_OnValueChanged;
    std::vector<std::function<void(bool)>> m_listeners;
};

}  // namespace engine
