#pragma once

#include "framework/core/singleton/SingletonComponent.h"
#include "framework/gameplay/input/ControllableSlot.h"
#include "framework/gameplay/input/IOffsetControllable.h"
#include "framework/gameplay/input/OffsetTracker.h"
#include "framework/gameplay/input/TouchArea.h"

namespace PXGameplay {

// The joystick's offset reporting without visuals and without a trailing centre: the offset from
// the press point is reported unlimited.
class OffsetControl : public PXCore::SingletonComponent<OffsetControl> {
public:
    void RegisterControllable(IOffsetControllable* controllable) { m_controllable.Set(controllable); }
    void DeregisterControllble() { m_controllable.Clear(); }
    IOffsetControllable* controllable() const { return m_controllable.Get(); }

    void Init() override;
    void TouchArea_Input(TouchArea::PressType inputType);

    bool mouseDown() const { return m_tracker.m_mouseDown; }
    bool moving() const { return m_tracker.m_moving; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    OffsetTracker m_tracker;
    ControllableSlot<IOffsetControllable> m_controllable;
};

}  // namespace PXGameplay
