#pragma once

#include <optional>

#include <LinearMath/btVector3.h>

class btCollisionShape;

namespace engine {

struct RayShapeHit {
    btScalar distance;
    btVector3 normal;  // in the shape's space
};

// Exact ray tests against the shapes colliders build (box, sphere, capsule), in the shape's own
// space, with a unit direction. A ray starting inside a shape does not hit it.
std::optional<RayShapeHit> RayHitShape(const btCollisionShape& shape, const btVector3& origin,
                                       const btVector3& direction, btScalar maxDistance);

// What RayHitShape reads of a shape: its kind and its measures. Shapes with equal measures answer
// every ray alike.
struct RayShapeMeasures {
    int kind;
    btVector3 size;  // a sphere's radius; a box's half extents; a capsule's radius, half height and axis

    bool operator==(const RayShapeMeasures& o) const { return kind == o.kind && size == o.size; }
};
RayShapeMeasures MeasuresOf(const btCollisionShape& shape);

// True when RayHitShape finds nothing for any ray from `origin` (shape space): the point lies inside
// the shape, or the shape is of a kind rays do not test. Many rays from one point may skip such a shape.
bool RayNeverHits(const btCollisionShape& shape, const btVector3& origin);

}  // namespace engine
