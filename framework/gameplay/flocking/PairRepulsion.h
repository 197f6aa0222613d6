#pragma once

#include <cstddef>

#include "engine/core/Vector2.h"

namespace PXGameplay {

// The flock's repulsion over ground positions stored side by side, as (x, z) of the summed push:
// every point closer than 10 x range pushes `from` away along the line between them with strength
// range / distance. Points on from's own spot give no direction and no push, so the agent's own
// position may be among them. Four points at a time: the order of the sum, and so its rounding,
// differs from a one-by-one loop's.
engine::Vector2 SummedRepulsion(const float* xs, const float* zs, std::size_t count, engine::Vector2 from, float range);

}  // namespace PXGameplay
