#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/ComponentBase.h"

namespace engine {

// Marks an object under a SplinePath as one of the path's control points; the object's world
// position is the point.
class SplineControlPoint : public Component {
public:
    Vector3 position() const;
};

}  // namespace engine
