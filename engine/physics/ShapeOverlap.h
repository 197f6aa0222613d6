#pragma once

#include <LinearMath/btVector3.h>

class btCollisionShape;

namespace engine {

// Whether a sphere at `centre` (in the shape's own space) reaches the shape (box, sphere or capsule,
// as colliders build them); touching counts. Exact, and far cheaper than a contact test, which
// works out a penetration depth nobody asks for. Other shapes are never reached.
bool SphereOverlapsShape(const btCollisionShape& shape, const btVector3& centre, btScalar radius);

}  // namespace engine
