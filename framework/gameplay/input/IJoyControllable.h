#pragma once

#include "engine/core/Vector2.h"

namespace PXGameplay {

// What the virtual joystick steers. Offsets are in screen widths, x to the right, y upwards.
class IJoyControllable {
public:
    virtual ~IJoyControllable() = default;
    virtual void ControlChanged(engine::Vector2 offset) = 0;
    virtual void ControlStop() = 0;
    virtual void ControlStart() = 0;
};

}  // namespace PXGameplay
