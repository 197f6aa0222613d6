#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btCollisionShape;

namespace engine {

// Exact overlap tests for the shapes colliders build (box, sphere, capsule); touching counts. Far
// cheaper than a contact test, which works out contact points and a penetration depth nobody asks
// for. Other shapes are never reached.

// Whether a sphere at `centre` (in the shape's own space) reaches the shape.
bool SphereOverlapsShape(const btCollisionShape& shape, const btVector3& centre, btScalar radius);

// Whether the two shapes, each placed at its pose, overlap.
bool ShapesOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                   const btTransform& poseB);

}  // namespace engine
