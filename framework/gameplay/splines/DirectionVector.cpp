/*
 * Reads one of the transform's three axes at each call, negating it for DOWN, BACKWARD and LEFT.
 */
#include "framework/gameplay/splines/DirectionVector.h"

namespace PXGameplay {

engine::Vector3 AxisOf(const engine::Transform& transform, DirectionVector direction) {
    switch (direction) {
        case DirectionVector::UP: return transform.up();
        case DirectionVector::DOWN: return -transform.up();
        case DirectionVector::FORWARD: return transform.forward();
        case DirectionVector::BACKWARD: return -transform.forward();
        case DirectionVector::LEFT: return -transform.right();
        case DirectionVector::RIGHT: return transform.right();
    }
    // Reached only by a value outside the six enumerators, such as 6, which then acts as UP.
    return transform.up();
}

}  // namespace PXGameplay
