/*
 * Registers the component by name and reads its position from the object's transform on each call.
 */
#include "engine/packages/spline/SplineControlPoint.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SplineControlPoint, "SplineControlPoint");

Vector3 SplineControlPoint::position() const { return transform().position(); }

}  // namespace engine
