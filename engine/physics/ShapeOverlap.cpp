#include "engine/physics/ShapeOverlap.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

namespace {

bool WithinDistance(const btVector3& offset, btScalar reach) { return offset.length2() <= reach * reach; }

// The nearest point of the box to the centre is the centre clamped into it.
bool SphereOverlapsBox(const btVector3& half, const btVector3& centre, btScalar radius) {
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i) outside[i] = centre[i] - std::clamp(centre[i], -half[i], half[i]);
    return WithinDistance(outside, radius);
}

// The nearest point of the capsule's axis segment to the centre, then as for two spheres.
bool SphereOverlapsCapsule(const btCapsuleShape& capsule, const btVector3& centre, btScalar radius) {
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = 1;
    const btScalar halfHeight = capsule.getHalfHeight();
    const btScalar along = std::clamp(centre.dot(axis), -halfHeight, halfHeight);
    return WithinDistance(centre - axis * along, capsule.getRadius() + radius);
}

}  // namespace

bool SphereOverlapsShape(const btCollisionShape& shape, const btVector3& centre, btScalar radius) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return WithinDistance(centre, static_cast<const btSphereShape&>(shape).getRadius() + radius);
        case BOX_SHAPE_PROXYTYPE:
            return SphereOverlapsBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), centre, radius);
        case CAPSULE_SHAPE_PROXYTYPE:
            return SphereOverlapsCapsule(static_cast<const btCapsuleShape&>(shape), centre, radius);
        default: return false;
    }
}

}  // namespace engine
