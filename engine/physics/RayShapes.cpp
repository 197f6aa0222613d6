/*
 * Finds where a ray first enters a sphere, box or capsule by solving the equations directly.
 * RayHitShape picks the solver by shape kind, and the capsule solver reuses the sphere one for its
 * caps. MeasuresOf and RayNeverHits switch over the same kinds and read the same getters, so the
 * three must change together when a kind is added. Nothing is kept between calls.
 */
#include "engine/physics/RayShapes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/ShapeOverlap.h"

namespace engine {

namespace {

// RayBox compares a direction component with this, RayCapsule a squared length, where it amounts
// to a sine of about 3e-5.
constexpr btScalar kParallel = 1e-9f;

// How far outside the sphere a point is, as squared lengths; not positive means inside.
btScalar SphereExcess(const btVector3& m, btScalar radius) { return m.length2() - radius * radius; }

// Strictly inside on every axis: each slab is entered behind the origin, so RayBox finds no entry.
bool InsideBox(const btVector3& half, const btVector3& origin) {
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(origin[i]) < half[i])) return false;
    return true;
}

// Solves t * t + 2 * b * t + c = 0, whose leading 1 holds only for a unit direction. With radius 1
// and the origin 3 short of the centre, b = -3, c = 8, the discriminant is 1 and t = 2.
std::optional<RayShapeHit> RaySphere(const btVector3& center, btScalar radius, const btVector3& origin,
                                     const btVector3& direction, btScalar maxDistance) {
    const btVector3 m = origin - center;
    const btScalar b = m.dot(direction);
    const btScalar c = SphereExcess(m, radius);
    if (c <= 0 || b > 0) return std::nullopt;  // inside, or outside and heading away
    const btScalar discriminant = b * b - c;
    if (discriminant < 0) return std::nullopt;
    const btScalar t = -b - std::sqrt(discriminant);
    if (t > maxDistance) return std::nullopt;
    return RayShapeHit{t, (m + direction * t) / (radius > 0 ? radius : 1)};
}

// Narrows the span from enter to leave by each axis's slab; the last slab entered gives the face.
// For half extents of 1, origin (-3, 0, 0) and direction +X, the x slab spans 2 to 4, so the hit
// is at 2 with normal -X.
std::optional<RayShapeHit> RayBox(const btVector3& half, const btVector3& origin, const btVector3& direction,
                                  btScalar maxDistance) {
    btScalar enter = 0;
    btScalar leave = maxDistance;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a component this small would give huge or undefined distances; the ray is
        // taken to stay on one side of the slab's faces throughout.
        if (std::abs(direction[i]) < kParallel) {
            if (std::abs(origin[i]) > half[i]) return std::nullopt;
            continue;
        }
        btScalar near = (-half[i] - origin[i]) / direction[i];
        btScalar far = (half[i] - origin[i]) / direction[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    if (axis < 0) return std::nullopt;  // the origin is inside
    btVector3 normal(0, 0, 0);
    normal[axis] = direction[axis] > 0 ? -1 : 1;
    return RayShapeHit{enter, normal};
}

std::optional<RayShapeHit> RayCapsule(const btCapsuleShape& capsule, const btVector3& origin,
                                      const btVector3& direction, btScalar maxDistance) {
    // Must come before the caps: with radius 0.5 and half height 1, a ray from the middle along
    // the axis would otherwise hit a cap's sphere at 0.5, from within.
    if (SphereOverlapsShape(capsule, origin, 0)) return std::nullopt;  // inside
    const btScalar radius = capsule.getRadius();
    const btScalar halfHeight = capsule.getHalfHeight();
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = 1;

    std::optional<RayShapeHit> best;
    auto consider = [&](const std::optional<RayShapeHit>& hit) {
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    };
    // The straight part: an infinite cylinder cut to the segment between the caps.
    const btVector3 o = origin - axis * origin.dot(axis);
    // d is shorter than 1 unless the ray is square to the axis, so the quadratic keeps a; t is
    // then a distance along the full ray, comparable with the caps' hits.
    const btVector3 d = direction - axis * direction.dot(axis);
    const btScalar a = d.length2();
    if (a > kParallel) {
        const btScalar b = o.dot(d);
        const btScalar c = o.length2() - radius * radius;
        const btScalar discriminant = b * b - a * c;
        if (discriminant >= 0) {
            const btScalar t = (-b - std::sqrt(discriminant)) / a;
            const btVector3 point = origin + direction * t;
            if (t >= 0 && t <= maxDistance && std::abs(point.dot(axis)) <= halfHeight)
                consider(RayShapeHit{t, (o + d * t) / (radius > 0 ? radius : 1)});
        }
    }
    // The half of each sphere hidden in the straight part needs no check: a ray from outside that
    // reaches it has already entered the capsule nearer by, and consider keeps the nearest hit.
    consider(RaySphere(axis * halfHeight, radius, origin, direction, maxDistance));
    consider(RaySphere(-axis * halfHeight, radius, origin, direction, maxDistance));
    return best;
}

}  // namespace

std::optional<RayShapeHit> RayHitShape(const btCollisionShape& shape, const btVector3& origin,
                                       const btVector3& direction, btScalar maxDistance) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return RaySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), origin,
                             direction, maxDistance);
        case BOX_SHAPE_PROXYTYPE:
            return RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), origin, direction,
                          maxDistance);
        case CAPSULE_SHAPE_PROXYTYPE:
            return RayCapsule(static_cast<const btCapsuleShape&>(shape), origin, direction, maxDistance);
        default: return std::nullopt;
    }
}

RayShapeMeasures MeasuresOf(const btCollisionShape& shape) {
    const int kind = shape.getShapeType();
    switch (kind) {
        case SPHERE_SHAPE_PROXYTYPE: return {kind, {static_cast<const btSphereShape&>(shape).getRadius(), 0, 0}};
        case BOX_SHAPE_PROXYTYPE: return {kind, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()};
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // Without the axis, equal capsules lying along x and along y would compare equal.
            return {kind, {capsule.getRadius(), capsule.getHalfHeight(), static_cast<btScalar>(capsule.getUpAxis())}};
        }
        default: return {kind, {0, 0, 0}};
    }
}

// The sphere and capsule cases repeat the early returns of RaySphere and RayCapsule; a looser test
// here would skip shapes that can be hit.
bool RayNeverHits(const btCollisionShape& shape, const btVector3& origin) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return SphereExcess(origin, static_cast<const btSphereShape&>(shape).getRadius()) <= 0;
        case BOX_SHAPE_PROXYTYPE:
            return InsideBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), origin);
        case CAPSULE_SHAPE_PROXYTYPE: return SphereOverlapsShape(shape, origin, 0);
        default: return true;
    }
}

}  // namespace engine
