#pragma once

#include "engine/assets/Fields.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Transform.h"

namespace PXGameplay {

// One of an object's own axes, chosen in content as the "up" of a turn.
enum class DirectionVector { UP = 0, DOWN = 1, FORWARD = 2, BACKWARD = 3, LEFT = 4, RIGHT = 5 };

// The chosen axis of transform in world space.
engine::Vector3 AxisOf(const engine::Transform& transform, DirectionVector direction);

}  // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::DirectionVector, {"UP", PXGameplay::DirectionVector::UP},
                  {"DOWN", PXGameplay::DirectionVector::DOWN}, {"FORWARD", PXGameplay::DirectionVector::FORWARD},
                  {"BACKWARD", PXGameplay::DirectionVector::BACKWARD}, {"LEFT", PXGameplay::DirectionVector::LEFT},
                  {"RIGHT", PXGameplay::DirectionVector::RIGHT});
